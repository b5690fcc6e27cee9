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
    LoopRate passAndSwap;
};

// Plays `ms` of the music through Demo::run with one row of a constant-colour
// scene, then, in the same window and for as long each, swaps the buffers in a
// bare loop, and draws the scene's pass and swaps without the demo around it.
// Both rates are empty when the demo cannot start; it has said why on stderr.
LoopRates measureLoops(const char* musicPath, std::uint32_t ms);
