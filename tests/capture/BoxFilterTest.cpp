/*
 * Checks reduceBoxes, which turns an RGBA picture into one with a pixel per factor x factor block
 * of samples. One test gives each block its own level so a block read from the wrong place shows;
 * the other walks single blocks through the rounding of their means. Both build their input and
 * expected output with picture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "capture/BoxFilter.h"

namespace {

// A picture of RGBA samples from a function of the sample's column and row.
template <typename Sample>
std::vector<std::uint8_t> picture(int width, int height, Sample sample) {
    // Samples are appended row by row, left to right, so sample (x, y) starts at (y * width + x)
    // times the bytes the function returns, which is 4 here.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::vector<std::uint8_t> value = sample(x, y);
            rgba.insert(rgba.end(), value.begin(), value.end());
        }
    }
    return rgba;
}

TEST(BoxFilterTest, EachPixelIsTheMeanOfItsOwnBlock) {
    // 3x2 pixels from 6x4 samples: each block has its own level, its top left
    // sample 8 higher, so a block read from the wrong place shows.
    const auto samples = picture(6, 4, [](int x, int y) {
        // y / 2 * 3 + x / 2 numbers the block in a grid three blocks wide. For block 1 (columns 2
        // and 3, rows 0 and 1), red is 48 at the top left and 40 elsewhere, so the mean is (48 + 3
        // * 40) / 4 = 42, which is 40 * 1 + 2 below. Green's 207 and three 215s give 213 = 255 -
        // 42.
        const auto level = static_cast<std::uint8_t>(40 * (y / 2 * 3 + x / 2) +
                                                     (x % 2 == 0 && y % 2 == 0 ? 8 : 0));
        return std::vector<std::uint8_t>{level, static_cast<std::uint8_t>(255 - level), 255, 0};
    });
    std::vector<std::uint8_t> out;
    // 3 and 2 are the output size; the 6x4 input follows from the factor 2.
    reduceBoxes(samples, 3, 2, 2, out);
    const auto expected = picture(3, 2, [](int x, int y) {
        const auto level = static_cast<std::uint8_t>(40 * (y * 3 + x) + 2);
        return std::vector<std::uint8_t>{level, static_cast<std::uint8_t>(255 - level), 255, 0};
    });
    EXPECT_EQ(out, expected);
}

TEST(BoxFilterTest, MeansRoundToTheNearestLevelWithHalvesUp) {
    struct Case {
        int factor;
        std::vector<std::uint8_t> block;  // one channel's samples
        std::uint8_t mean;
    };
    // The last case sums to 4079 over 16 samples, a mean of 254.94, which rounds to 255.
    const std::vector<Case> cases = {
        {1, {77}, 77},
        {2, {0, 0, 0, 1}, 0},                          // 0.25
        {2, {0, 0, 1, 1}, 1},                          // 0.5
        {2, {1, 1, 2, 2}, 2},                          // 1.5
        {2, {0, 1, 1, 1}, 1},                          // 0.75
        {3, {0, 0, 0, 0, 0, 1, 1, 1, 1}, 0},           // 4/9
        {3, {0, 0, 0, 0, 1, 1, 1, 1, 1}, 1},           // 5/9
        {4, std::vector<std::uint8_t>(16, 255), 255},  // no overflow
        {4, {254, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}, 255},
    };
    // Each case fills one block with all four channels equal, so every byte out must be that same
    // mean.
    for (const Case& c : cases) {
        const auto samples = picture(c.factor, c.factor, [&](int x, int y) {
            // The block lists its samples row-major, at y * factor + x.
            const std::uint8_t value = c.block[static_cast<std::size_t>(y * c.factor + x)];
            return std::vector<std::uint8_t>{value, value, value, value};
        });
        std::vector<std::uint8_t> out;
        reduceBoxes(samples, 1, 1, c.factor, out);
        EXPECT_EQ(out, std::vector<std::uint8_t>(4, c.mean))
            << "factor " << c.factor << ", mean of " << testing::PrintToString(c.block);
    }
}

}  // namespace
