#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/Output.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace audio {

// A stream on the sound server through PulseAudio's own interface, which
// PipeWire serves as well. The server's timing says how much of what was
// written it still holds and how long its output takes: the rest has been
// heard. Pausing corks the stream, and a move flushes what it holds, so
// neither waits for the buffer to play out.
class PulseOutput : public Output {
public:
    // Connects to the server that the environment names, or to the user's
    // usual one, without starting one; null, with `error` set, when none
    // answers.
    static std::unique_ptr<PulseOutput> connect(std::string& error);
    ~PulseOutput() override;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Opens a stream in this format; false, with `error` set, when the server
    // refuses it.
    bool openStream(int rate, int channels, Channel& channel, std::string& error);

    void open(int rate, int channels, Channel& channel) override;
    bool holdsWhenPaused() const override { return true; }
    void setPaused(bool paused) override;
    void replace(const std::function<void()>& change) override;
    // Nothing once the server or the stream is gone (said once).
    std::optional<double> heardFrames() override;

private:
    PulseOutput();
    static void onStateChange(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void onTiming(pa_stream* stream, void* self);
    static void onTimingAnswered(pa_stream* stream, int success, void* self);
    void closeStream();
    // Whether the server or the stream failed; the mainloop is locked.
    bool failed() const;
    // Waits, unlocking meanwhile, until `ready` or `broken` holds or the time is up.
    template <typename Ready, typename Broken>
    bool waitFor(Ready ready, Broken broken);

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    Channel* channel_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    bool corked_ = false;
    // A timing report was asked for and has not come yet.
    bool timingAsked_ = false;
    bool lost_ = false;
    // When the server's last timing reached us.
    std::chrono::steady_clock::time_point timedAt_;
    // What was heard at the last reading the server's timing could give.
    double lastHeard_ = 0.0;
};

}  // namespace audio
