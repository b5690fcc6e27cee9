#pragma once

#include "Score.h"
#include "StereoBuffer.h"

namespace soundtrack {

// Peak level of a finished mix: leaves headroom for the overshoot MP3 encoding adds.
constexpr float mixPeak = 0.85f;

// Renders every note of `score` into buses, adds echo and room, pumps the sustained
// parts against the kick, applies the master fades and levels the result.
// The result is exactly round(score.length * sample rate) frames long.
StereoBuffer mix(const Score& score);

}  // namespace soundtrack
