/*
 * Shrinks a supersampled RGBA picture one output row at a time. For each row it adds up each
 * factor x factor block in a reused row of 32-bit sums, then divides each sum with rounding.
 */
#include "capture/BoxFilter.h"

void reduceBoxes(const std::vector<std::uint8_t>& samples, int width, int height, int factor,
                 std::vector<std::uint8_t>& out) {
    const auto outWidth = static_cast<std::size_t>(width);
    const std::size_t sampleWidth = outWidth * static_cast<std::size_t>(factor);
    const auto blockSize = static_cast<std::uint32_t>(factor * factor);
    out.resize(outWidth * static_cast<std::size_t>(height) * 4);
    // The sums of one output row, gathered a sample row at a time.
    std::vector<std::uint32_t> sums(outWidth * 4);
    for (int y = 0; y < height; ++y) {
        sums.assign(sums.size(), 0);
        for (int row = 0; row < factor; ++row) {
            // Output row y draws on `factor` sample rows in a row. `sample` moves 4 bytes per
            // sample, so the next `factor` samples belong to output pixel x.
            const std::uint8_t* sample =
                &samples[(static_cast<std::size_t>(y) * factor + row) * sampleWidth * 4];
            for (std::size_t x = 0; x < outWidth; ++x) {
                std::uint32_t* sum = &sums[x * 4];
                for (int column = 0; column < factor; ++column, sample += 4) {
                    sum[0] += sample[0];
                    sum[1] += sample[1];
                    sum[2] += sample[2];
                    sum[3] += sample[3];
                }
            }
        }
        std::uint8_t* pixel = &out[static_cast<std::size_t>(y) * outWidth * 4];
        for (std::size_t i = 0; i < sums.size(); ++i) {
            // Adding half the block size rounds to the nearest level. With factor 2, sums of 5 and
            // 6 give (5+2)/4 = 1 and (6+2)/4 = 2.
            pixel[i] = static_cast<std::uint8_t>((sums[i] + blockSize / 2) / blockSize);
        }
    }
}
