#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "app/HeardTimeFollower.h"

namespace {

// A frame of a 60 Hz display, and one of a slow software renderer, in ms.
constexpr double quickFrame = 1000.0 / 60.0;
constexpr double slowFrame = 100.0;

TEST(HeardTimeFollower, HoldsAtARestartUntilTheMusicIsHeardThenShowsWhatIsHeard) {
    HeardTimeFollower follower;
    follower.restart(5000.0);
    // The output's latency: the music set to 5 s is not heard yet.
    EXPECT_EQ(follower.follow(quickFrame, 5000.0), 5000.0);
    EXPECT_EQ(follower.follow(quickFrame, 5000.0), 5000.0);
    EXPECT_EQ(follower.follow(quickFrame, 5004.0), 5004.0);
    EXPECT_NEAR(follower.follow(quickFrame, 5004.0 + quickFrame), 5004.0 + quickFrame, 1e-9);
}

TEST(HeardTimeFollower, SteadyFramesOverJitteryReadingsStayWithinAFewMillisecondsAndNeverGoBack) {
    // Readings off by up to 6 ms either way, as an output's reports and
    // blocks make them, and a clock of the music 0.1 % faster than the frames'.
    for (const double frame : {quickFrame, slowFrame}) {
        SCOPED_TRACE(frame);
        std::mt19937 noise(7);
        std::uniform_real_distribution<double> off(-6.0, 6.0);
        HeardTimeFollower follower;
        follower.restart(0.0);
        double music = 0.0;
        double picture = follower.follow(frame, 1.0);
        for (int i = 0; i < static_cast<int>(60000.0 / frame); ++i) {
            music += frame * 1.001;
            const double shown = follower.follow(frame, music + off(noise));
            ASSERT_GE(shown, picture) << "frame " << i;
            ASSERT_LT(std::abs((shown - picture) - frame), 2.0) << "frame " << i;
            if (i * frame > 2000.0) {
                ASSERT_LT(std::abs(shown - music), 8.0) << "frame " << i;
            }
            picture = shown;
        }
    }
}

TEST(HeardTimeFollower, AStalledOutputStopsThePictureAndItGoesOnWithTheMusic) {
    HeardTimeFollower follower;
    follower.restart(10000.0);
    double music = 10000.0;
    double picture = 0.0;
    for (int i = 0; i < 30; ++i) {
        music += quickFrame;
        picture = follower.follow(quickFrame, music);
    }
    // Suspended: the music stands still for a second.
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(follower.follow(quickFrame, music), picture) << "frame " << i;
    }
    music += quickFrame;
    EXPECT_EQ(follower.follow(quickFrame, music), music);
}

TEST(HeardTimeFollower, MusicFarAheadIsJumpedToAndMusicFarBehindIsWaitedFor) {
    HeardTimeFollower follower;
    follower.restart(20000.0);
    follower.follow(quickFrame, 20010.0);
    // The process was stopped for 3 s while the server played what it held.
    EXPECT_EQ(follower.follow(3000.0, 20400.0), 20400.0);
    // The music fell a second behind the picture: the picture waits, and
    // shows what is heard once the music is there.
    EXPECT_EQ(follower.follow(quickFrame, 19500.0), 20400.0);
    EXPECT_EQ(follower.follow(quickFrame, 19900.0), 20400.0);
    EXPECT_EQ(follower.follow(quickFrame, 20410.0), 20410.0);
}

TEST(HeardTimeFollower, WithoutReadingsTheFramesRealTimeIsTheTime) {
    HeardTimeFollower follower;
    follower.restart(1000.0);
    EXPECT_DOUBLE_EQ(follower.follow(250.0, std::nullopt), 1250.0);
    EXPECT_DOUBLE_EQ(follower.follow(500.0, std::nullopt), 1750.0);
    // A device lost after it was heard: the counter goes on from the picture.
    follower.restart(2000.0);
    follower.follow(quickFrame, 2100.0);
    EXPECT_DOUBLE_EQ(follower.follow(500.0, std::nullopt), 2600.0);
}

}  // namespace
