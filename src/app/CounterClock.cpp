#include "app/CounterClock.h"

#include <cstdint>

#include "platform/Timer.h"

void CounterClock::start(double seconds) {
    secondsPerTick_ = 1.0 / static_cast<double>(timer::frequency());
    previousTicks_ = timer::ticks();
    seconds_ = seconds;
    movedAt_.reset();
}

// Time runs on from the move: a move by input in a frame drops what was left
// of that frame, a turn of the loop between frames drops nothing.
void CounterClock::moved(double seconds) {
    seconds_ = seconds;
    movedAt_ = timer::ticks();
}

FrameClock::Reading CounterClock::frameShown() {
    const std::uint64_t ticks = timer::ticks();
    const auto elapsed = static_cast<std::int64_t>(ticks - previousTicks_);
    previousTicks_ = ticks;
    const double frameSeconds = static_cast<double>(elapsed) * secondsPerTick_;
    if (movedAt_) {
        seconds_ += static_cast<double>(ticks - *movedAt_) * secondsPerTick_;
        movedAt_.reset();
    } else {
        seconds_ += frameSeconds;
    }
    return {frameSeconds, seconds_};
}
