/*
 * Formats millisecond counts with snprintf into fixed buffers: secondsText as seconds with three
 * decimals, clockText as minutes and seconds, with hours in front when there are any.
 */
#include "TimeText.h"

#include <cstdio>

namespace timeline {

std::string secondsText(std::uint64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%llu.%03llu", static_cast<unsigned long long>(ms / 1000),
                  static_cast<unsigned long long>(ms % 1000));
    return text;
}

std::string clockText(std::uint64_t ms, ClockUnit unit) {
    // Hours do not wrap, so 100 hours show as "100:00:00".
    const auto hours = static_cast<unsigned long long>(ms / 3600000);
    const auto minutes = static_cast<unsigned long long>(ms / 60000 % 60);
    const auto seconds = static_cast<unsigned long long>(ms / 1000 % 60);
    char text[48];
    int length =
        hours > 0 ? std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", hours, minutes, seconds)
                  : std::snprintf(text, sizeof text, "%llu:%02llu", minutes, seconds);
    // The milliseconds are written at `length`, just after the clock text: 3723456 ms becomes
    // "1:02:03.456".
    if (unit == ClockUnit::milliseconds) {
        std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), ".%03llu",
                      static_cast<unsigned long long>(ms % 1000));
    }
    return text;
}

}  // namespace timeline
