#pragma once

#include <memory>

#include "platform/audio/Channel.h"
#include "platform/audio/Output.h"

namespace audio {

class Sound;

// One channel and the output it plays through: the best the system has
// (openBestOutput).
class System {
public:
    // Finds the output early, so the first play() is quick.
    void init();

    // Restarts the one channel with `sound`, from its beginning.
    Channel* play(Sound& sound);

    std::weak_ptr<Channel> channel() const { return channel_; }

private:
    // Declared first so it outlives the output whose thread reads it.
    std::shared_ptr<Channel> channel_ = std::make_shared<Channel>();
    std::unique_ptr<Output> output_;
};

}  // namespace audio
