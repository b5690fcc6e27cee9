#pragma once

#include <cstddef>
#include <cstdint>

struct syn123_struct;

namespace audio {

// Converts interleaved float frames from one sample rate to another with
// syn123, the resampler that comes with mpg123 (mpg123's own conversion only
// drops and repeats samples).
class Resampler {
public:
    Resampler(long inputRate, long outputRate, int channels);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    bool ok() const { return handle_ != nullptr; }

    // Forgets the input so far, as at the beginning of a stream.
    void reset();

    // The most frames that process() writes for `inputFrames`.
    std::size_t maxOutput(std::size_t inputFrames) const;

    // Resamples `frames` frames of `in` into `out`; returns the frames written.
    std::size_t process(float* in, std::size_t frames, float* out);

    // Output frames that the first `inputFrames` input frames give, from a
    // fresh start.
    std::uint64_t outputFrames(std::uint64_t inputFrames) const;

    // Input frames at multiples of this fall exactly on an output frame, so a
    // fresh start there keeps to the same output frames as a start at 0.
    std::uint64_t alignment() const { return alignment_; }

private:
    bool setUp();

    syn123_struct* handle_ = nullptr;
    long inputRate_;
    long outputRate_;
    int channels_;
    std::uint64_t alignment_;
};

}  // namespace audio
