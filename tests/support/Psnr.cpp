/*
 * Compares two RGBA buffers by their mean squared error over R, G and B; b must be at least as
 * long as a.
 */
#include "Psnr.h"

#include <cmath>

double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double squares = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Every fourth byte is alpha and is skipped.
        if (i % 4 != 3) {
            const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
            squares += d * d;
        }
    }
    const double mse = squares / (static_cast<double>(a.size()) * 3.0 / 4.0);
    // An MSE of 1 gives 10 * log10(65025), about 48.1 dB.
    return mse == 0.0 ? INFINITY : 10.0 * std::log10(255.0 * 255.0 / mse);
}
