#include "platform/audio/System.h"

#include "platform/audio/Decoder.h"
#include "platform/audio/Outputs.h"
#include "platform/audio/Sound.h"

namespace audio {

void System::init() {
    if (output_ != nullptr) {
        return;
    }
    output_ = openBestOutput();
}

Channel* System::play(Sound& sound) {
    init();
    Decoder& decoder = sound.decoder();
    // Silent while the output may be reopened in the new sound's format.
    channel_->stop();
    output_->open(decoder.rate(), decoder.channels(), *channel_);
    channel_->playThrough(output_.get());
    // What the output held of another sound goes.
    output_->replace([this, &decoder] { channel_->start(&decoder); });
    return channel_.get();
}

}  // namespace audio
