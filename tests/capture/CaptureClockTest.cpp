#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "capture/CaptureClock.h"

namespace {

// What the driver's loop does with a clock, without the driver: the demo
// times its clock step reaches, and the frames handed over.
struct Walk {
    std::vector<std::uint32_t> drawnMs;
    std::vector<std::size_t> taken;
};

Walk walk(std::vector<std::uint32_t> framesMs, std::size_t stopAfter = SIZE_MAX) {
    Walk result;
    // The driver starts where its settings say: at the first frame.
    std::uint32_t nowMs = framesMs.empty() ? 0 : framesMs.front();
    CaptureClock clock(std::move(framesMs), [&](std::size_t index) {
        result.taken.push_back(index);
        return result.taken.size() < stopAfter;
    });
    clock.start(nowMs, UINT32_MAX);
    while (clock.moreFrames()) {
        result.drawnMs.push_back(nowMs);
        nowMs = clock.frameShown().ms;
    }
    return result;
}

TEST(CaptureClockTest, TheDriversClockLandsOnEveryFrameTimeExactly) {
    // Thirds of a second and times far into a long piece, where float error would show.
    const Walk result = walk({0, 333, 666, 3599999, 4294967294});
    EXPECT_EQ(result.drawnMs, (std::vector<std::uint32_t>{0, 333, 666, 3599999, 4294967294}));
    EXPECT_EQ(result.taken, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

TEST(CaptureClockTest, AFrameThatCannotBeTakenEndsTheCapture) {
    const Walk result = walk({55000, 55250, 55500, 55750}, 2);
    EXPECT_EQ(result.drawnMs, (std::vector<std::uint32_t>{55000, 55250}));
    EXPECT_EQ(result.taken, (std::vector<std::size_t>{0, 1}));
}

}  // namespace
