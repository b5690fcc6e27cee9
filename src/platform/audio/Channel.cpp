#include "platform/audio/Channel.h"

#include <algorithm>

#include "platform/audio/Decoder.h"

namespace audio {

void Channel::start(Decoder* decoder) {
    std::lock_guard<std::mutex> lock(mutex_);
    decoder_ = decoder;
    paused_ = false;
    position_ = decoder != nullptr ? decoder->seek(0) : 0;
}

void Channel::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    decoder_ = nullptr;
    paused_ = false;
    position_ = 0;
}

void Channel::detach(const Decoder* decoder) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (decoder_ == decoder) {
        decoder_ = nullptr;
        paused_ = false;
        position_ = 0;
    }
}

void Channel::setPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (decoder_ != nullptr) {
        paused_ = paused;
    }
}

void Channel::setPositionMs(std::uint32_t ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (decoder_ != nullptr) {
        const std::uint64_t frame = std::uint64_t{ms} * std::uint64_t(decoder_->rate()) / 1000;
        position_ = decoder_->seek(frame);
    }
}

std::uint64_t Channel::positionFrames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return position_;
}

int Channel::sampleRate() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decoder_ != nullptr ? decoder_->rate() : 0;
}

bool Channel::isPaused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

void Channel::render(std::int16_t* out, std::size_t samples) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t decoded = 0;
    if (decoder_ != nullptr && !paused_) {
        const auto channels = static_cast<std::size_t>(decoder_->channels());
        const std::size_t frames = decoder_->read(out, samples / channels);
        position_ += frames;
        decoded = frames * channels;
    }
    std::fill(out + decoded, out + samples, std::int16_t{0});
}

}  // namespace audio
