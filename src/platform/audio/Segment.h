#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/MpegStream.h"
#include "platform/audio/Resampler.h"

namespace audio {

// One part of the music file decoded to the music's output rate: straight
// from mpg123 when the part has that rate, otherwise resampled.
class Segment {
public:
    // `stream` gives 16-bit frames at `outputRate`, or float frames at its
    // own rate. Check ok().
    Segment(std::unique_ptr<MpegStream> stream, long outputRate);

    bool ok() const { return resampler_ == nullptr || resampler_->ok(); }

    // Frames at the output rate.
    std::uint64_t length() const { return length_; }

    // Decodes up to `frames` frames into `out`; fewer only at the end or
    // where nothing more can be decoded.
    std::size_t read(std::int16_t* out, std::size_t frames);

    // Continues at `frame` (clamped to the length); returns the frame reached.
    std::uint64_t seek(std::uint64_t frame);

private:
    // Resampled frames into `out`, or dropped when it is null.
    std::size_t pull(std::int16_t* out, std::size_t frames);
    // Decodes and resamples the next block; false at the end of the part.
    bool refill();

    std::unique_ptr<MpegStream> stream_;
    long outputRate_;
    std::unique_ptr<Resampler> resampler_;
    std::uint64_t length_ = 0;
    std::vector<float> decoded_;
    std::vector<float> resampled_;
    std::vector<std::int16_t> pending_;
    std::size_t pendingFrames_ = 0;
    std::size_t pendingTaken_ = 0;
};

}  // namespace audio
