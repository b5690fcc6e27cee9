/*
 * Nanosecond ticks taken from the capture session's frame times, not the wall clock.
 */
#include "platform/Timer.h"
#include "platform/capture/SessionSteps.h"

namespace timer {

std::uint64_t frequency() {
    return 1000000000u;
}

std::uint64_t ticks() {
    return capture::steps::nextTicks();
}

}  // namespace timer
