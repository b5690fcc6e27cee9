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
    fake::TimerState& state = fake::timerState();
    const std::uint64_t now = state.now;
    state.now += state.stepPerRead;
    return now;
}

}  // namespace timer
