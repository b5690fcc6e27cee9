#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "app/HeardTimeFollower.h"

namespace {

// A frame of a 60 Hz display, and one of a slow software renderer.
constexpr double quickFrame = 1.0 / 60.0;
constexpr double slowFrame = 0.1;

TEST(HeardTimeFollower, HoldsAtARestartUntilTheMusicIsHeardThenShowsWhatIsHeard) {
    HeardTimeFollower follower;
    follower.restart(5.0);
    // The output's latency: the music set to 5 s is not heard yet.
    EXPECT_EQ(follower.follow(quickFrame, 5.0), 5.0);
    EXPECT_EQ(follower.follow(quickFrame, 5.0), 5.0);
    EXPECT_EQ(follower.follow(quickFrame, 5.004), 5.004);
    EXPECT_NEAR(follower.follow(quickFrame, 5.004 + quickFrame), 5.004 + quickFrame, 1e-9);
}

TEST(HeardTimeFollower, SteadyFramesOverJitteryReadingsStayWithinAFewMillisecondsAndNeverGoBack) {
    // Readings off by up to 6 ms either way, as an output's reports and
    // blocks make them, and a clock of the music 0.1 % faster than the frames'.
    for (const double frame : {quickFrame, slowFrame}) {
        SCOPED_TRACE(frame);
        std::mt19937 noise(7);
        std::uniform_real_distribution<double> off(-0.006, 0.006);
        HeardTimeFollower follower;
        follower.restart(0.0);
        double music = 0.0;
        double picture = follower.follow(frame, 0.001);
        for (int i = 0; i < static_cast<int>(60.0 / frame); ++i) {
            music += frame * 1.001;
            const double shown = follower.follow(frame, music + off(noise));
            ASSERT_GE(shown, picture) << "frame " << i;
            ASSERT_LT(std::abs((shown - picture) - frame), 0.002) << "frame " << i;
            if (i * frame > 2.0) {
                ASSERT_LT(std::abs(shown - music), 0.008) << "frame " << i;
            }
            picture = shown;
        }
    }
}

TEST(HeardTimeFollower, AStalledOutputStopsThePictureAndItGoesOnWithTheMusic) {
    HeardTimeFollower follower;
    follower.restart(10.0);
    double music = 10.0;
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
    follower.restart(20.0);
    follower.follow(quickFrame, 20.01);
    // The process was stopped for 3 s while the server played what it held.
    EXPECT_EQ(follower.follow(3.0, 20.4), 20.4);
    // The music fell a second behind the picture: the picture waits, and
    // shows what is heard once the music is there.
    EXPECT_EQ(follower.follow(quickFrame, 19.5), 20.4);
    EXPECT_EQ(follower.follow(quickFrame, 19.9), 20.4);
    EXPECT_EQ(follower.follow(quickFrame, 20.41), 20.41);
}

TEST(HeardTimeFollower, WithoutReadingsTheFramesRealTimeIsTheTime) {
    HeardTimeFollower follower;
    follower.restart(1.0);
    EXPECT_DOUBLE_EQ(follower.follow(0.25, std::nullopt), 1.25);
    EXPECT_DOUBLE_EQ(follower.follow(0.5, std::nullopt), 1.75);
    // A device lost after it was heard: the counter goes on from the picture.
    follower.restart(2.0);
    follower.follow(quickFrame, 2.1);
    EXPECT_DOUBLE_EQ(follower.follow(0.5, std::nullopt), 2.6);
}

}  // namespace
