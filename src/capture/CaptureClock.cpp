/*
 * Drives a capture from a fixed list of frame times, not from the wall clock.
 */
#include "capture/CaptureClock.h"

#include <algorithm>
#include <utility>

CaptureClock::CaptureClock(std::vector<std::uint32_t> framesMs, FrameCallback onFrame)
    : framesMs_(std::move(framesMs)), onFrame_(std::move(onFrame)) {}

bool CaptureClock::moreFrames() const {
    return !ended_ && shown_ < framesMs_.size();
}

FrameClock::Reading CaptureClock::frameShown() {
    if (framesMs_.empty()) {
        return {};
    }
    // Indices clamp to the last frame, so after the end the reading repeats the last time with a
    // step of zero. With frames 0, 40 and 80, the first call hands over frame 0 and returns a step
    // of 0.04 s and a next time of 40.
    const std::uint32_t shownMs = framesMs_[std::min(shown_, framesMs_.size() - 1)];
    if (shown_ < framesMs_.size()) {
        if (!onFrame_(shown_)) {
            ended_ = true;
        }
        ++shown_;
    }
    const std::uint32_t nextMs = framesMs_[std::min(shown_, framesMs_.size() - 1)];
    return {static_cast<double>(nextMs - shownMs) / 1000.0, nextMs};
}
