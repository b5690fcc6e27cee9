#pragma once

#include <memory>

#include "platform/audio/OutputDevice.h"
#include "platform/audio/SdlAudio.h"

namespace audio {

class Channel;

// Where the channel's samples go: a real device when the machine has one, else
// SDL's dummy driver, which consumes them in real time on its own thread just
// the same, so the music keeps time silently.
class Output {
public:
    // Starts SDL audio with its usual driver.
    Output();

    // Leaves a device open in this format, pulling from `channel`. The first
    // time no real device can be had, warns once on stderr and goes silent.
    void open(int rate, int channels, Channel& channel);

    // Whether a device of any kind is pulling samples now.
    bool running() const { return device_ != nullptr; }

private:
    std::unique_ptr<SdlAudio> sdl_;
    std::unique_ptr<OutputDevice> device_;
    bool silent_ = false;
};

}  // namespace audio
