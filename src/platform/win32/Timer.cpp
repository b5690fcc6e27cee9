/*
 * Reads the performance counter; ticks divided by frequency, its ticks per second, give seconds.
 */
#include "platform/Timer.h"

#include <windows.h>

namespace timer {

std::uint64_t frequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<std::uint64_t>(frequency.QuadPart);
}

std::uint64_t ticks() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart);
}

}  // namespace timer
