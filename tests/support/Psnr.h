#pragma once

#include <cstdint>
#include <vector>

// How close two RGBA pictures of one size are: the peak signal-to-noise
// ratio over the three colour channels (alpha left out), in dB; infinite for
// equal pictures.
double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
