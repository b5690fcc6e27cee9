/*
 * Wraps another FrameClock and limits its frame rate. start, moved and moreFrames pass straight
 * through, and start also starts the cap. frameShown holds an early frame back, handling window
 * events until the capped rate allows the next frame. It then returns the inner clock's reading
 * with the measured wait added.
 */
#include "app/CappedClock.h"

#include <utility>

#include "platform/Timer.h"
#include "platform/Window.h"

namespace {

double secondsOf(std::uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(timer::frequency());
}

}  // namespace

CappedClock::CappedClock(std::unique_ptr<FrameClock> clock, int targetFps)
    : clock_(std::move(clock)), targetFps_(targetFps) {}

void CappedClock::start(std::uint32_t ms, std::uint32_t endMs) {
    cap_.start(secondsOf(timer::ticks()));
    clock_->start(ms, endMs);
}

void CappedClock::moved(std::uint32_t ms) {
    clock_->moved(ms);
}

bool CappedClock::moreFrames() const {
    return clock_->moreFrames();
}

FrameClock::Reading CappedClock::frameShown() {
    const std::uint64_t ended = timer::ticks();
    const double wait =
        cap_.secondsToWait(secondsOf(ended), cappedFrameRate(targetFps_, window::refreshRate()));
    if (wait > 0.0) {
        window::handleEventsFor(wait);
    }
    // As long as it took: a wait may end late, and a fake one passes no time.
    const double waited = secondsOf(timer::ticks() - ended);
    Reading reading = clock_->frameShown();
    reading.waitedSeconds = waited;
    return reading;
}
