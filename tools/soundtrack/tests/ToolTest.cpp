/*
 * Runs the built tool as a separate process and checks what it leaves behind. A successful run
 * with --seconds must print nothing and write an MP3 that decodes to the asked length within one
 * frame. That file must also sound at both ends, stay below full scale and be byte-identical
 * across runs. A bad call must exit 2, or 1 for an unwritable path, with one line on stderr naming
 * the problem.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Decoded.h"
#include "Files.h"
#include "RunProgram.h"
#include "TempFolder.h"

namespace {

constexpr long rate = 44100;
constexpr long mp3Frame = 1152;

// The tool with `args`. Half a minute of music takes it a few seconds; the
// deadline bounds one that hangs.
ProgramResult runTool(std::vector<std::string> args) {
    args.insert(args.begin(), SOUNDTRACK_TOOL);
    return runProgram(args, std::chrono::seconds(120));
}

class ShortFile : public ::testing::TestWithParam<const char*> {};

// Lengths off the 1152-sample MP3 frame grid, below one frame and long enough to loop.
INSTANTIATE_TEST_SUITE_P(Lengths, ShortFile, ::testing::Values("0.05", "1", "2.345", "7", "30.25"));

TEST_P(ShortFile, DecodesToTheRequestedLengthAndIsAudibleThroughout) {
    const TempFolder scratch("soundtrack");
    const std::string file = scratch.file("short.mp3");
    const ProgramResult run = runTool({"--seconds", GetParam(), file});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");

    const Decoded d = decodeMp3(file);
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.rate, rate);
    EXPECT_EQ(d.channels, 2);
    const double seconds = std::stod(GetParam());
    // E.g. 30.25 s is 1334025 frames; the decoded count may differ by up to one 1152-sample MP3
    // frame.
    const long expected = std::lround(seconds * rate);
    EXPECT_NEAR(static_cast<double>(d.frames()), static_cast<double>(expected), mp3Frame);

    // The window shrinks to half the file for short lengths: 0.05 s gives 0.025 s, while 1 s and
    // longer give 0.25 s.
    const double window = std::min(0.25, seconds / 2);
    EXPECT_GT(d.rms(0.0, window), 0.01) << "silent start";
    // The end window stops 10 ms before the requested length, so a decode slightly shorter than
    // asked still has samples to measure.
    EXPECT_GT(d.rms(seconds - window - 0.01, seconds - 0.01), 0.01) << "silent end";
    EXPECT_LT(d.peak(), 0.99);
}

TEST(ShortFileBytes, TwoRunsWriteIdenticalFiles) {
    const TempFolder scratch("soundtrack");
    const std::string a = scratch.file("a.mp3");
    const std::string b = scratch.file("b.mp3");
    ASSERT_EQ(runTool({"--seconds", "4.5", a}).status, 0);
    ASSERT_EQ(runTool({"--seconds", "4.5", b}).status, 0);
    const std::string bytesA = readFile(a);
    // A minimum size keeps two empty or truncated outputs from passing as identical.
    ASSERT_GT(bytesA.size(), 1000u);
    // Comparing with == inside EXPECT_TRUE keeps a failure from printing both whole files.
    EXPECT_TRUE(bytesA == readFile(b));
}

struct BadCall {
    std::vector<std::string> args;
    int status;
    const char* mentions;  // what the one-line message must name
};

void PrintTo(const BadCall& c, std::ostream* os) {
    *os << '"';
    for (std::size_t i = 0; i < c.args.size(); ++i) {
        *os << (i > 0 ? " " : "") << c.args[i];
    }
    *os << '"';
}

class RejectedCall : public ::testing::TestWithParam<BadCall> {};

INSTANTIATE_TEST_SUITE_P(Calls, RejectedCall,
                         ::testing::Values(BadCall{{}, 2, "output"},
                                           BadCall{{"--seconds", "0", "OUT.mp3"}, 2, "--seconds"},
                                           BadCall{{"--seconds", "-3", "OUT.mp3"}, 2, "--seconds"},
                                           BadCall{{"--seconds", "abc", "OUT.mp3"}, 2, "--seconds"},
                                           BadCall{{"--seconds", "OUT.mp3"}, 2, "--seconds"},
                                           BadCall{{"OUT.mp3", "--seconds"}, 2, "--seconds"},
                                           BadCall{{"--loud", "OUT.mp3"}, 2, "--loud"},
                                           BadCall{{"A.mp3", "B.mp3"}, 2, "more than one"},
                                           BadCall{{"--seconds", "1", "/nonexistent-dir/x.mp3"},
                                                   1,
                                                   "/nonexistent-dir/x.mp3"}));

TEST_P(RejectedCall, FailsWithOneLineSayingWhy) {
    const ProgramResult run = runTool(GetParam().args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    // The only newline must be the last character, so stderr holds exactly one terminated line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(GetParam().mentions), std::string::npos) << run.err;
}

}  // namespace
