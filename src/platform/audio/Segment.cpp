#include "platform/audio/Segment.h"

#include <algorithm>
#include <cstring>

#include <syn123.h>

namespace audio {

namespace {

// Input frames decoded and resampled at a time.
constexpr std::size_t blockFrames = 1024;

// Input fed to the resampler ahead of a seek's target, so that its filters
// have settled by then: their output comes within a fraction of a 16-bit
// step of an unbroken run's, in trials, after a few hundred frames.
constexpr std::uint64_t settleFrames = 2048;

}  // namespace

Segment::Segment(std::unique_ptr<MpegStream> stream, long outputRate)
    : stream_(std::move(stream)), outputRate_(outputRate) {
    if (stream_->rate() == outputRate) {
        length_ = stream_->length();
        return;
    }
    const auto channels = static_cast<std::size_t>(stream_->channels());
    resampler_ = std::make_unique<Resampler>(stream_->rate(), outputRate, stream_->channels());
    if (!resampler_->ok()) {
        return;
    }
    length_ = resampler_->outputFrames(stream_->length());
    const std::size_t outputBlock = resampler_->maxOutput(blockFrames);
    decoded_.resize(blockFrames * channels);
    resampled_.resize(outputBlock * channels);
    pending_.resize(outputBlock * channels);
}

std::size_t Segment::read(std::int16_t* out, std::size_t frames) {
    if (resampler_ == nullptr) {
        return stream_->read(out, frames);
    }
    return pull(out, frames);
}

std::uint64_t Segment::seek(std::uint64_t frame) {
    if (resampler_ == nullptr) {
        return stream_->seek(frame);
    }
    const std::uint64_t target = std::min(frame, length_);
    // Start the resampler afresh a little ahead, on an input frame that
    // falls on an output frame, so it makes the same frames as a run from
    // the start of the part.
    const std::uint64_t input = target * static_cast<std::uint64_t>(stream_->rate()) /
                                static_cast<std::uint64_t>(outputRate_);
    std::uint64_t start = input > settleFrames ? input - settleFrames : 0;
    start -= start % resampler_->alignment();
    start = stream_->seek(start);
    resampler_->reset();
    pendingFrames_ = 0;
    pendingTaken_ = 0;
    const std::uint64_t reached = std::min(resampler_->outputFrames(start), target);
    return reached + pull(nullptr, static_cast<std::size_t>(target - reached));
}

std::size_t Segment::pull(std::int16_t* out, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(stream_->channels());
    std::size_t done = 0;
    while (done < frames) {
        if (pendingTaken_ == pendingFrames_) {
            if (!refill()) {
                break;
            }
            continue;
        }
        const std::size_t count = std::min(frames - done, pendingFrames_ - pendingTaken_);
        if (out != nullptr) {
            std::memcpy(out + done * channels, pending_.data() + pendingTaken_ * channels,
                        count * channels * sizeof(std::int16_t));
        }
        done += count;
        pendingTaken_ += count;
    }
    return done;
}

bool Segment::refill() {
    const auto channels = static_cast<std::size_t>(stream_->channels());
    const std::size_t decoded = stream_->read(decoded_.data(), blockFrames);
    if (decoded == 0) {
        return false;
    }
    pendingFrames_ = resampler_->process(decoded_.data(), decoded, resampled_.data());
    pendingTaken_ = 0;
    // Clips, and turns a NaN from a broken frame into silence.
    syn123_conv(pending_.data(), MPG123_ENC_SIGNED_16, pending_.size() * sizeof(std::int16_t),
                resampled_.data(), MPG123_ENC_FLOAT_32, pendingFrames_ * channels * sizeof(float),
                nullptr, nullptr, nullptr);
    return true;
}

}  // namespace audio
