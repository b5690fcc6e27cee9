#pragma once

#include <cstdint>
#include <vector>

// Brings a picture drawn at `factor` times the output size down to it: each
// output pixel, per channel, is the mean of the factor x factor block of
// samples it covers, rounded to the nearest level, halves up. `samples` holds
// (width * factor) x (height * factor) RGBA pixels; `out` gets width x height,
// rows in the same order.
void reduceBoxes(const std::vector<std::uint8_t>& samples, int width, int height, int factor,
                 std::vector<std::uint8_t>& out);
