/*
 * Reads the platform timer: start and each shown frame both return its tick count, at frequency()
 * ticks a second.
 */
#include "app/SystemClock.h"

#include "platform/Timer.h"

std::uint64_t SystemClock::frequency() const {
    return timer::frequency();
}

std::uint64_t SystemClock::start() {
    return timer::ticks();
}

std::uint64_t SystemClock::frameShown() {
    return timer::ticks();
}
