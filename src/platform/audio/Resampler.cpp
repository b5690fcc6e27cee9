#include "platform/audio/Resampler.h"

#include <numeric>

#include <syn123.h>

namespace audio {

Resampler::Resampler(long inputRate, long outputRate, int channels)
    : inputRate_(inputRate),
      outputRate_(outputRate),
      channels_(channels),
      alignment_(static_cast<std::uint64_t>(inputRate / std::gcd(inputRate, outputRate))) {
    int error = SYN123_OK;
    handle_ = syn123_new(outputRate, channels, MPG123_ENC_FLOAT_32, 0, &error);
    if (handle_ != nullptr && !setUp()) {
        syn123_del(handle_);
        handle_ = nullptr;
    }
}

Resampler::~Resampler() {
    if (handle_ != nullptr) {
        syn123_del(handle_);
    }
}

bool Resampler::setUp() {
    // The normal mode: over 100 dB of range, as good as the 16-bit output.
    return syn123_setup_resample(handle_, inputRate_, outputRate_, channels_, 0, 0) == SYN123_OK;
}

void Resampler::reset() {
    // Only a change beyond the rates clears the history; all zeros clears it
    // quietly.
    syn123_setup_resample(handle_, 0, 0, 0, 0, 0);
    setUp();
}

std::size_t Resampler::maxOutput(std::size_t inputFrames) const {
    return syn123_resample_count(inputRate_, outputRate_, inputFrames);
}

std::size_t Resampler::process(float* in, std::size_t frames, float* out) {
    return syn123_resample(handle_, out, in, frames);
}

std::uint64_t Resampler::outputFrames(std::uint64_t inputFrames) const {
    const off_t frames =
        syn123_resample_total(inputRate_, outputRate_, static_cast<off_t>(inputFrames));
    return frames > 0 ? static_cast<std::uint64_t>(frames) : 0;
}

}  // namespace audio
