#pragma once

#include <cstdint>
#include <string>

namespace audio {

class Channel;

// An open SDL output device in a file's own rate and channel count (SDL
// converts for the hardware), pulling from a channel on SDL's audio thread.
class OutputDevice {
public:
    // Opens and starts the device; check ok(). `channel` must outlive it.
    OutputDevice(int rate, int channels, Channel& channel);
    ~OutputDevice();
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;

    bool ok() const { return id_ != 0; }
    const std::string& error() const { return error_; }
    bool fits(int rate, int channels) const { return rate == rate_ && channels == channels_; }

private:
    std::uint32_t id_ = 0;
    int rate_;
    int channels_;
    std::string error_;
};

}  // namespace audio
