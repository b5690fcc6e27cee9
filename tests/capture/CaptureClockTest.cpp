#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "capture/CaptureClock.h"

namespace {

// What the driver's loop does with a clock, without the driver: the demo
// times its clock step would reach, and the kept frames handed over.
struct Walk {
    std::vector<std::uint32_t> drawnMs;
    std::vector<std::uint32_t> skippedMs;
    std::vector<std::size_t> kept;
};

Walk walk(std::vector<FrameTime> frames, std::size_t stopAfterKept = SIZE_MAX) {
    Walk result;
    CaptureClock clock(std::move(frames), [&](std::size_t index) {
        result.kept.push_back(index);
        return result.kept.size() < stopAfterKept;
    });
    const double secondsPerTick = 1.0 / static_cast<double>(clock.frequency());
    const std::uint64_t first = clock.start();
    double timeSec = 0.0;
    std::uint32_t nowMs = 0;
    std::uint64_t previous = first;
    while (clock.moreFrames()) {
        (clock.pictureWanted() ? result.drawnMs : result.skippedMs).push_back(nowMs);
        const std::uint64_t ticks = clock.frameShown();
        timeSec += static_cast<double>(ticks - previous) * secondsPerTick;
        previous = ticks;
        nowMs = static_cast<std::uint32_t>(timeSec * 1000.0);
    }
    return result;
}

TEST(CaptureClockTest, TheDriversClockLandsOnEveryFrameTimeExactly) {
    // Thirds of a second and times far into a long piece, where float error would show.
    const Walk result = walk({{0, true}, {333, true}, {666, true}, {3599999, true}});
    EXPECT_EQ(result.drawnMs, (std::vector<std::uint32_t>{0, 333, 666, 3599999}));
    EXPECT_TRUE(result.skippedMs.empty());
    EXPECT_EQ(result.kept, (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(CaptureClockTest, FramesNotKeptAreNotDrawnNorHandedOver) {
    const Walk result = walk({{0, false}, {25500, false}, {55000, true}, {55250, true}});
    EXPECT_EQ(result.skippedMs, (std::vector<std::uint32_t>{0, 25500}));
    EXPECT_EQ(result.drawnMs, (std::vector<std::uint32_t>{55000, 55250}));
    EXPECT_EQ(result.kept, (std::vector<std::size_t>{0, 1}));
}

TEST(CaptureClockTest, AFrameThatCannotBeTakenEndsTheCapture) {
    const Walk result = walk({{0, true}, {250, true}, {500, true}, {750, true}}, 2);
    EXPECT_EQ(result.drawnMs, (std::vector<std::uint32_t>{0, 250}));
    EXPECT_EQ(result.kept, (std::vector<std::size_t>{0, 1}));
}

}  // namespace
