#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/audio/Output.h"
#include "platform/audio/SdlAudio.h"

namespace audio {

// SDL's audio: the system's usual device, or, where none can be had, SDL's
// dummy driver, which takes the samples in real time just the same, so that
// the music keeps time silently. SDL tells nothing of what a device still
// holds: the frames count as heard as they are taken, spread over the time
// the block plays.
class SdlOutput : public Output {
public:
    // Starts SDL audio with its usual driver.
    SdlOutput();
    ~SdlOutput() override;
    SdlOutput(const SdlOutput&) = delete;
    SdlOutput& operator=(const SdlOutput&) = delete;

    // The first time no real device can be had, warns once on stderr and
    // goes silent.
    void open(int rate, int channels, Channel& channel) override;
    bool holdsWhenPaused() const override { return false; }
    void setPaused(bool) override {}
    void replace(const std::function<void()>& change) override { change(); }
    // Nothing once silent, or once the device is gone (said once).
    std::optional<double> heardFrames() override;

private:
    static void pull(void* user, std::uint8_t* stream, int bytes);
    bool openDevice(int rate, int channels, std::string& error);
    void closeDevice();

    std::unique_ptr<SdlAudio> sdl_;
    std::uint32_t device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    Channel* channel_ = nullptr;
    bool silent_ = false;
    bool lost_ = false;

    // The last block SDL took: the frames rendered before and after it, and when.
    std::mutex takenMutex_;
    std::optional<std::chrono::steady_clock::time_point> takenAt_;
    std::uint64_t blockStart_ = 0;
    std::uint64_t blockEnd_ = 0;
};

}  // namespace audio
