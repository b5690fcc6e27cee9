#pragma once

#include <cstdint>
#include <optional>

#include "TunnelModel.h"

namespace tunnel {

// An 8-bit colour value as the framebuffer stores it: clamped, then rounded.
std::uint8_t toLevel(double value);

struct ExpectedRed {
    std::uint8_t level;
    RayLog log;
};

// The red level the float model gives the pixel (x, y) of a width x height
// viewport at time t, or nothing when rounding could decide it: the double
// model or rays turned by a hair reach another level or other crossings.
// Grazing rays and rays that pass an edge between crossings fall out here.
std::optional<ExpectedRed> steadyRed(int x, int y, int width, int height, float t);

}  // namespace tunnel
