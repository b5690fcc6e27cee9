#include "app/ScaleController.h"

#include <algorithm>
#include <cmath>

namespace {

// The share of the budget a new scale aims at: room for noise.
constexpr double aim = 0.8;
// Frames in a row within the budget before the scale goes up.
constexpr int calmFramesNeeded = 8;
// The largest step up, as a factor.
constexpr double largestRise = 1.1;

}  // namespace

ScaleController::ScaleController(double budgetSeconds, double startScale, double lowest)
    : budget_(budgetSeconds), floor_(lowest), scale_(std::clamp(startScale, lowest, 1.0)) {
    run_.scale = scale_;
}

double ScaleController::next(double frameSeconds) {
    if (frameSeconds > budget_) {
        // Taken as all pixels: a late frame may carry a one-off, which must
        // not make the fixed part look large. Nor does it join the run.
        calmFrames_ = 0;
        const double lowered = scale_ * std::sqrt(aim * budget_ / frameSeconds);
        changeScale(std::max(floor_, std::min(scale_ * 0.95, lowered)));
        return scale_;
    }
    windowSlowest_ = std::max(windowSlowest_, frameSeconds);
    if (scale_ >= 1.0 || ++calmFrames_ < calmFramesNeeded) {
        return scale_;
    }
    // The run's cost is what its latest window of frames shows.
    run_.slowest = windowSlowest_;
    windowSlowest_ = 0.0;
    calmFrames_ = 0;
    const double fitting = scaleTaking(aim * budget_);
    if (fitting > scale_ * 1.01) {
        changeScale(std::min({1.0, scale_ * largestRise, fitting}));
    }
    return scale_;
}

void ScaleController::changeScale(double scale) {
    if (run_.slowest > 0.0) {
        previousRun_ = run_;
    }
    scale_ = scale;
    run_ = Run{scale, 0.0};
    windowSlowest_ = 0.0;
}

double ScaleController::scaleTaking(double seconds) const {
    const double pixels = run_.scale * run_.scale;
    double fixed = 0.0;
    double perPixels = run_.slowest / pixels;
    const double previousPixels = previousRun_.scale * previousRun_.scale;
    if (previousRun_.slowest > 0.0 && std::abs(pixels - previousPixels) > 0.1 * pixels) {
        const double slope = (run_.slowest - previousRun_.slowest) / (pixels - previousPixels);
        if (slope > 0.0) {
            perPixels = slope;
            fixed = std::clamp(run_.slowest - slope * pixels, 0.0, run_.slowest);
        }
    }
    if (seconds <= fixed) {
        return floor_;
    }
    return std::sqrt((seconds - fixed) / perPixels);
}
