#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/Com.h"
#include "platform/audio/Output.h"

struct IAudioClient;
struct IAudioClock;
struct IAudioRenderClient;
struct IMMDeviceEnumerator;

namespace audio {

// A stream in shared mode on Windows' default render endpoint, through
// WASAPI, fed by a thread of its own each time the engine has played a period.
// The stream's own clock says how much of it the device has played: that is
// what has been heard. Pausing stops the stream, which keeps what it holds;
// a move stops it, drops what it holds and starts it again.
class WasapiOutput : public Output {
public:
    // Null, with `error` set, when the system has no render endpoint.
    static std::unique_ptr<WasapiOutput> connect(std::string& error);
    ~WasapiOutput() override;
    WasapiOutput(const WasapiOutput&) = delete;
    WasapiOutput& operator=(const WasapiOutput&) = delete;

    // Opens a stream in this format on the endpoint that is the default now;
    // false, with `error` set, when the endpoint refuses it.
    bool openStream(int rate, int channels, Channel& channel, std::string& error);

    void open(int rate, int channels, Channel& channel) override;
    bool holdsWhenPaused() const override { return true; }
    void setPaused(bool paused) override;
    void replace(const std::function<void()>& change) override;
    // Nothing once the device is gone (said once) or no stream is open.
    std::optional<double> heardFrames() override;

private:
    struct EventCloser {
        void operator()(void* event) const;
    };

    WasapiOutput();
    void feed();
    // The rest of these run with mutex_ held.
    // Tops the stream's buffer up from the channel.
    void fill();
    // Empties the buffer and starts counting heard frames from the channel's next.
    void restart();
    void closeStream();
    // Keeps the first failure: after it the stream is not touched again.
    bool check(long result);

    // First, so COM stays up until every object below is released.
    ComApartment apartment_;
    ComPtr<IMMDeviceEnumerator> devices_;
    ComPtr<IAudioClient> client_;
    ComPtr<IAudioRenderClient> render_;
    ComPtr<IAudioClock> clock_;
    // Set by the engine whenever the stream has room for a period.
    std::unique_ptr<void, EventCloser> wake_;

    std::mutex mutex_;
    Channel* channel_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    std::uint32_t bufferFrames_ = 0;
    double clockFrequency_ = 0.0;
    // The engine's period, in seconds.
    double period_ = 0.0;
    bool paused_ = false;
    // The first failed call's result, 0 while none has failed.
    long failure_ = 0;
    // The channel's frames rendered before the stream last started empty,
    // and those written to it since.
    std::uint64_t startFrame_ = 0;
    std::uint64_t written_ = 0;
    // The clock's last value, and the counter (100 ns) when it first showed it.
    std::uint64_t shownPosition_ = 0;
    std::optional<std::uint64_t> shownSince_;
    bool stopping_ = false;
    // Joined by the destructor before anything it uses goes.
    std::thread feeder_;
};

}  // namespace audio
