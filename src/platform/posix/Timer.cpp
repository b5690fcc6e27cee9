/*
 * Nanosecond ticks from the monotonic clock, so changes to the system's wall clock do not move it.
 */
#include "platform/Timer.h"

#include <time.h>

namespace timer {

std::uint64_t frequency() {
    return 1000000000u;
}

std::uint64_t ticks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
           static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace timer
