#include "app/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace {

// The fewest rows a refining step draws, so that it always moves on.
constexpr int fewestRows = 8;
// The share of the budget a refining step aims at.
constexpr double rowsAim = 0.8;
// The most pixels a scene starts at full scale with: a full-HD screen. A
// larger window starts smaller (a 16384-pixel square would take minutes for
// its first frame on a software renderer) and goes up as its frames allow.
constexpr double startPixels = 1920.0 * 1080.0;

// The fewest pixels a scene is drawn with: the floor's share of a 1280x720
// window. A larger window goes lower, so that its smallest frame costs no more
// than that window's (a phone's screen has three times the pixels).
constexpr double floorPixels = 1280.0 * 720.0 * ScaleController::floor * ScaleController::floor;

double pixelsOf(const PictureKey& picture) {
    return static_cast<double>(picture.width) * picture.height;
}

double startScale(const PictureKey& picture) {
    const double pixels = pixelsOf(picture);
    return pixels > startPixels ? std::sqrt(startPixels / pixels) : 1.0;
}

double floorScale(const PictureKey& picture) {
    return std::min(ScaleController::floor, std::sqrt(floorPixels / pixelsOf(picture)));
}

}  // namespace

FramePacer::FramePacer(std::optional<float> fixedScale, double budgetSeconds)
    : fixedScale_(fixedScale), budget_(budgetSeconds) {}

float FramePacer::playingScale(const Part* part, const PictureKey& picture) {
    if (fixedScale_) {
        lastController_ = nullptr;
        return *fixedScale_;
    }
    lastController_ =
        &controllers_.try_emplace(part, budget_, startScale(picture), floorScale(picture))
             .first->second;
    return static_cast<float>(lastController_->scale());
}

FrameStep FramePacer::next(const Part* part, bool paused, const PictureKey& picture) {
    lastStepDrewRows_ = false;
    if (!paused) {
        phase_ = Phase::playing;
        FrameStep step;
        step.plan.scale = playingScale(part, picture);
        return step;
    }
    const bool changed = !(picture == still_);
    if (phase_ == Phase::playing || changed) {
        // The picture as it played, at once; exact rows follow.
        still_ = picture;
        const float scale = playingScale(part, picture);
        lastController_ = nullptr;
        phase_ = scale >= 1.0f ? Phase::stillExact : Phase::stillRows;
        rowsDone_ = 0;
        rowsPerStep_ =
            std::max(fewestRows, static_cast<int>(std::ceil(picture.height * scale * scale)));
        FrameStep step;
        step.plan.scale = scale;
        step.plan.intoStill = true;
        step.showStill = true;
        return step;
    }
    FrameStep step;
    step.showStill = true;
    if (phase_ == Phase::stillExact) {
        step.drawScene = false;
        step.idle = true;
        return step;
    }
    step.plan.intoStill = true;
    step.plan.rowsBegin = rowsDone_;
    step.plan.rowsEnd = std::min(picture.height, rowsDone_ + rowsPerStep_);
    rowsDone_ = step.plan.rowsEnd;
    if (rowsDone_ >= picture.height) {
        phase_ = Phase::stillExact;
    }
    lastStepDrewRows_ = true;
    return step;
}

void FramePacer::frameDone(double seconds) {
    if (lastController_) {
        lastController_->next(seconds);
    } else if (lastStepDrewRows_ && seconds > 0.0) {
        const double fitting = rowsPerStep_ * rowsAim * budget_ / seconds;
        rowsPerStep_ = std::max(fewestRows, static_cast<int>(std::min(fitting, 1e6)));
    }
}
