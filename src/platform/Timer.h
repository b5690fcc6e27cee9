#pragma once

#include <cstdint>

// A monotonic 64-bit tick counter with a fixed frequency.
namespace timer {

std::uint64_t frequency();
std::uint64_t ticks();

}  // namespace timer
