/*
 * Two zero-filled float channels of equal starting length; frames() counts the left channel only.
 */
#pragma once

#include <cstddef>
#include <vector>

namespace soundtrack {

struct StereoBuffer {
    explicit StereoBuffer(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}

    std::size_t frames() const { return left.size(); }

    std::vector<float> left;
    std::vector<float> right;
};

}  // namespace soundtrack
