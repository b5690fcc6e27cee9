/*
 * Serves the timer layer from TimerState, so time moves only when tests or the fake window advance
 * now.
 */
#include "FakePlatform.h"
#include "platform/Timer.h"

namespace fake {

TimerState& timerState() {
    static TimerState state;
    return state;
}

}  // namespace fake

namespace timer {

std::uint64_t frequency() {
    return fake::timerState().frequency;
}

std::uint64_t ticks() {
    return fake::timerState().now;
}

}  // namespace timer
