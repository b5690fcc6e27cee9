#include "platform/audio/System.h"

#include "platform/audio/Decoder.h"
#include "platform/audio/Sound.h"

namespace audio {

void System::init() {
    if (output_ == nullptr) {
        output_ = std::make_unique<Output>();
    }
}

Channel* System::play(Sound& sound) {
    init();
    Decoder& decoder = sound.decoder();
    // Silent while the device may be reopened in the new sound's format.
    channel_->stop();
    output_->open(decoder.rate(), decoder.channels(), *channel_);
    channel_->start(&decoder);
    return channel_.get();
}

}  // namespace audio
