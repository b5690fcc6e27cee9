/*
 * Checks parseCommandLine against tables of accepted and rejected argument lists. Accepted calls,
 * with the option before or after the output path, must yield that path and either no length or
 * the given seconds. Each rejected --seconds value must fail with a message naming the option.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct Accepted {
    std::vector<const char*> args;
    const char* output;
    double seconds;  // 0: the full piece
};

// Lets gtest name each case by its arguments rather than by the struct's raw bytes.
void PrintTo(const Accepted& a, std::ostream* os) {
    for (const char* arg : a.args) {
        *os << arg << ' ';
    }
}

class AcceptedCall : public ::testing::TestWithParam<Accepted> {};

INSTANTIATE_TEST_SUITE_P(Calls, AcceptedCall,
                         ::testing::Values(Accepted{{"out.mp3"}, "out.mp3", 0},
                                           Accepted{{"--seconds", "2", "a.mp3"}, "a.mp3", 2},
                                           Accepted{{"b.mp3", "--seconds", "0.25"}, "b.mp3", 0.25},
                                           Accepted{{"--seconds", ".5", "c.mp3"}, "c.mp3", 0.5},
                                           Accepted{{"--seconds", "3600", "d"}, "d", 3600}));

TEST_P(AcceptedCall, ParsesOutputAndLength) {
    // A program name is put first, in the place argv[0] takes in a real call.
    std::vector<const char*> argv{"vurntalvek-soundtrack"};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    std::string error;
    const auto options =
        soundtrack::parseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->output, GetParam().output);
    if (GetParam().seconds == 0) {
        EXPECT_FALSE(options->seconds);
    } else {
        ASSERT_TRUE(options->seconds);
        EXPECT_DOUBLE_EQ(*options->seconds, GetParam().seconds);
    }
}

class RejectedSeconds : public ::testing::TestWithParam<const char*> {};

// Anything but a plain positive decimal within the limit.
INSTANTIATE_TEST_SUITE_P(Values, RejectedSeconds,
                         ::testing::Values("0", "0.0", "-1", "1e3", "0x10", "inf", "nan", "1.2.3",
                                           ".", "", "3600.5", "2s"));

TEST_P(RejectedSeconds, IsAnError) {
    // The bad value sits between the option and a valid output, so only the value itself can cause
    // the failure.
    const char* argv[] = {"vurntalvek-soundtrack", "--seconds", GetParam(), "out.mp3"};
    std::string error;
    EXPECT_FALSE(soundtrack::parseCommandLine(4, argv, error));
    // The message must name the option so the user can see which argument was wrong.
    EXPECT_NE(error.find("--seconds"), std::string::npos) << error;
}

}  // namespace
