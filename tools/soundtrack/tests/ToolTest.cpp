#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "Decoded.h"
#include "ScratchDir.h"

namespace {

constexpr long rate = 44100;
constexpr long mp3Frame = 1152;

class ShortFile : public ::testing::TestWithParam<const char*> {};

// Lengths off the 1152-sample MP3 frame grid, below one frame and long enough to loop.
INSTANTIATE_TEST_SUITE_P(Lengths, ShortFile, ::testing::Values("0.05", "1", "2.345", "7", "30.25"));

TEST_P(ShortFile, DecodesToTheRequestedLengthAndIsAudibleThroughout) {
    ScratchDir scratch;
    const std::string file = scratch.path("short.mp3");
    const RunResult run =
        runTool(std::string("--seconds ") + GetParam() + " '" + file + "'", scratch);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");

    const Decoded d = decodeMp3(file);
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.rate, rate);
    EXPECT_EQ(d.channels, 2);
    const double seconds = std::stod(GetParam());
    const long expected = std::lround(seconds * rate);
    EXPECT_NEAR(static_cast<double>(d.frames()), static_cast<double>(expected), mp3Frame);

    const double window = std::min(0.25, seconds / 2);
    EXPECT_GT(d.rms(0.0, window), 0.01) << "silent start";
    EXPECT_GT(d.rms(seconds - window - 0.01, seconds - 0.01), 0.01) << "silent end";
    EXPECT_LT(d.peak(), 0.99);
}

TEST(ShortFileBytes, TwoRunsWriteIdenticalFiles) {
    ScratchDir scratch;
    const std::string a = scratch.path("a.mp3");
    const std::string b = scratch.path("b.mp3");
    ASSERT_EQ(runTool("--seconds 4.5 '" + a + "'", scratch).status, 0);
    ASSERT_EQ(runTool("--seconds 4.5 '" + b + "'", scratch).status, 0);
    const auto bytesA = readBytes(a);
    ASSERT_GT(bytesA.size(), 1000u);
    EXPECT_TRUE(bytesA == readBytes(b));
}

struct BadCall {
    const char* args;
    int status;
    const char* mentions;  // what the one-line message must name
};

void PrintTo(const BadCall& c, std::ostream* os) {
    *os << '"' << c.args << '"';
}

class RejectedCall : public ::testing::TestWithParam<BadCall> {};

INSTANTIATE_TEST_SUITE_P(
    Calls, RejectedCall,
    ::testing::Values(BadCall{"", 2, "output"}, BadCall{"--seconds 0 OUT.mp3", 2, "--seconds"},
                      BadCall{"--seconds -3 OUT.mp3", 2, "--seconds"},
                      BadCall{"--seconds abc OUT.mp3", 2, "--seconds"},
                      BadCall{"--seconds OUT.mp3", 2, "--seconds"},
                      BadCall{"OUT.mp3 --seconds", 2, "--seconds"},
                      BadCall{"--loud OUT.mp3", 2, "--loud"},
                      BadCall{"A.mp3 B.mp3", 2, "more than one"},
                      BadCall{"--seconds 1 /nonexistent-dir/x.mp3", 1, "/nonexistent-dir/x.mp3"}));

TEST_P(RejectedCall, FailsWithOneLineSayingWhy) {
    ScratchDir scratch;
    const RunResult run = runTool(GetParam().args, scratch);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
}

}  // namespace
