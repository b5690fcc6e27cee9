/*
 * Holds a decoder together with a weak link to its channel, detaching the decoder only from a
 * channel still alive.
 */
#include "platform/audio/Sound.h"

#include <utility>

#include "platform/audio/Channel.h"

namespace audio {

Sound::Sound(std::unique_ptr<Decoder> decoder, std::weak_ptr<Channel> channel)
    : decoder_(std::move(decoder)), channel_(std::move(channel)) {}

Sound::~Sound() {
    if (const std::shared_ptr<Channel> channel = channel_.lock()) {
        channel->detach(decoder_.get());
    }
}

}  // namespace audio
