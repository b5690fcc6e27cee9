#pragma once

#include <cstdint>

// Frames shown and the wall time they took.
struct LoopRate {
    long frames = 0;
    double seconds = 0.0;
    double fps() const { return seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0; }
};

struct LoopRates {
    LoopRate demo;
    LoopRate bareSwap;
};

// Plays `ms` of the music through Demo::run with one row of a constant-colour
// scene, then swaps the buffers of the same window in a bare loop for as long.
// Both rates are empty when the demo cannot start; it has said why on stderr.
LoopRates measureLoops(const char* musicPath, std::uint32_t ms);
