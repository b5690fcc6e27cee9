#include "app/ScaleController.h"

#include <algorithm>
#include <cmath>

namespace {

// The share of the budget a lowered scale aims at: room for noise.
constexpr double aim = 0.8;
// Below this share of the budget a frame has headroom.
constexpr double headroom = 0.65;
// Frames in a row with headroom before the scale goes up.
constexpr int calmFramesNeeded = 8;
// The largest step up, as a factor.
constexpr double largestRise = 1.1;

}  // namespace

ScaleController::ScaleController(double budgetSeconds) : budget_(budgetSeconds) {}

// The scene's cost grows with the number of pixels, the square of the scale.
double ScaleController::next(double frameSeconds) {
    if (frameSeconds > budget_) {
        scale_ = std::max(floor, scale_ * std::sqrt(aim * budget_ / frameSeconds));
        calmFrames_ = 0;
        return scale_;
    }
    if (frameSeconds >= headroom * budget_ || scale_ >= 1.0) {
        calmFrames_ = 0;
        return scale_;
    }
    slowestCalmFrame_ = calmFrames_ == 0 ? frameSeconds : std::max(slowestCalmFrame_, frameSeconds);
    if (++calmFrames_ < calmFramesNeeded) {
        return scale_;
    }
    const double fits = std::sqrt(aim * budget_ / std::max(slowestCalmFrame_, 1e-6));
    scale_ = std::min(1.0, scale_ * std::min(largestRise, fits));
    calmFrames_ = 0;
    return scale_;
}
