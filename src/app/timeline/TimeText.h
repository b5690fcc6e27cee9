#pragma once

#include <cstdint>
#include <string>

// Times as people read them, the same wherever a program shows one.
namespace timeline {

// "12.345": seconds to the millisecond.
std::string secondsText(std::uint64_t ms);

enum class ClockUnit { seconds, milliseconds };

// "1:04" or, to the millisecond, "1:04.200"; hours lead once there are any,
// as in "2:36:00". Seconds are cut, not rounded: round before if needed.
std::string clockText(std::uint64_t ms, ClockUnit unit);

}  // namespace timeline
