#include "capture/CaptureClock.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::uint64_t ticksPerMs = 1000000;

}  // namespace

CaptureClock::CaptureClock(std::vector<FrameTime> frames, KeptFrameCallback onKept)
    : frames_(std::move(frames)), onKept_(std::move(onKept)) {}

std::uint64_t CaptureClock::frequency() const {
    return 1000 * ticksPerMs;
}

std::uint64_t CaptureClock::start() {
    return ticksOf(0);
}

bool CaptureClock::moreFrames() const {
    return !ended_ && shown_ < frames_.size();
}

bool CaptureClock::pictureWanted() const {
    return shown_ < frames_.size() && frames_[shown_].kept;
}

std::uint64_t CaptureClock::frameShown() {
    if (shown_ < frames_.size()) {
        if (frames_[shown_].kept && !onKept_(kept_++)) {
            ended_ = true;
        }
        ++shown_;
    }
    return ticksOf(std::min(shown_, frames_.size() - 1));
}

// The middle of the frame's millisecond, so the driver's clock, which
// truncates, lands on it; time 0 is where the driver starts.
std::uint64_t CaptureClock::ticksOf(std::size_t frame) const {
    if (frames_.empty()) {
        return 0;
    }
    const std::uint64_t ms = frames_[frame].ms;
    return ms == 0 ? 0 : ms * ticksPerMs + ticksPerMs / 2;
}
