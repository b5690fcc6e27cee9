#pragma once

#include <memory>

#include "platform/audio/Decoder.h"

namespace audio {

class Channel;

// A music file opened for streaming, and the channel that may be playing it.
class Sound {
public:
    Sound(std::unique_ptr<Decoder> decoder, std::weak_ptr<Channel> channel);
    // Takes the decoder off the channel before freeing it, so the audio thread
    // never reads a freed decoder.
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    Decoder& decoder() { return *decoder_; }
    const Decoder& decoder() const { return *decoder_; }

private:
    std::unique_ptr<Decoder> decoder_;
    std::weak_ptr<Channel> channel_;
};

}  // namespace audio
