/*
 * Tests the presentation's loop setting by running Demo over recording parts, with the fake clock
 * stepping a fixed amount per frame. When a frame reaches the end, the last part is left, every
 * row's part rewinds, the music goes back to 0 and the first part is entered, as on a fresh start.
 * Keys pressed from the swap hook end or pause the run, and the tests compare the logged calls and
 * the window titles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverTest.h"
#include "RecordingPart.h"
#include "app/Demo.h"
#include "platform/Window.h"

namespace {

using Calls = std::vector<std::string>;

// Concatenates the call lists in order, so an expected run can be built from repeated passes and
// turns.
Calls joined(std::initializer_list<Calls> lists) {
    Calls all;
    for (const Calls& list : lists) {
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

class LoopTest : public DriverTest {
protected:
    // The loop is set before any test constructs its Demo from these settings; a test that wants
    // no loop clears it first.
    LoopTest() { settings.loop = true; }

    Settings settings;
    RecordingPart a{"A"};
    RecordingPart b{"B"};
};

// One pass over rows A 0-30, B 30-50, A 50-70 at 10 ms a frame.
const Calls pass = {"A.render(0)", "A.render(10)", "A.render(20)", "A.leave",
                    "B.enter(30)", "B.render(30)", "B.render(40)", "B.leave",
                    "A.enter(50)", "A.render(50)", "A.render(60)"};
// At the end: the last part left, every part forgets its visits, and picture
// and music start from 0 as on a fresh start.
const Calls turn = {"A.leave",   "A.rewind", "B.rewind", "A.rewind", "audio.setPosition 0",
                    "A.enter(0)"};

TEST_F(LoopTest, EveryPassPlaysAsTheFirstUntilEsc) {
    stepClock(10);
    Demo demo(settings);
    demo.addEntry(&a, 0, 30);
    demo.addEntry(&b, 30, 50);
    demo.addEntry(&a, 50, 70);
    // Seven frames a pass; Esc arrives in the third frame of the third pass.
    onSwaps({7 + 7 + 3}, [] { press(window::keyEsc); });
    // Clearing the log drops whatever was logged while setting up, so the comparison starts with
    // the first init.
    fake::log().clear();

    EXPECT_TRUE(demo.run());

    // Each part initialises once but is released once per row, so A is released twice.
    const Calls expected = joined(
        {{"A.init", "B.init", "audio.play", "A.enter(0)"},
         pass,
         turn,
         pass,
         turn,
         {"A.render(0)", "A.render(10)", "A.render(20)"},
         {"audio.stop", "audio.releaseSound", "A.leave", "A.release", "B.release", "A.release"}});
    EXPECT_EQ(partAndMusicCalls(), expected);
    // The frame that reaches the end turns, so its title already says 0.
    const Calls passTitles = {"VurnTalvek - 10 / 70", "VurnTalvek - 20 / 70",
                              "VurnTalvek - 30 / 70", "VurnTalvek - 40 / 70",
                              "VurnTalvek - 50 / 70", "VurnTalvek - 60 / 70",
                              "VurnTalvek - 0 / 70"};
    // The first title is written before any frame; then each frame writes the time it reached, and
    // Esc's frame still writes 30.
    const Calls titles =
        joined({{"VurnTalvek"},
                passTitles,
                passTitles,
                {"VurnTalvek - 10 / 70", "VurnTalvek - 20 / 70", "VurnTalvek - 30 / 70"}});
    EXPECT_EQ(fake::windowState().titles, titles);
}

TEST_F(LoopTest, NoTitleShowsATimePastTheEnd) {
    // 13 ms frames step over the end: 65, then 78.
    stepClock(13);
    Demo demo(settings);
    demo.addEntry(&a, 0, 70);
    onSwaps({12}, [] { press(window::keyEsc); });

    EXPECT_TRUE(demo.run());
    const std::vector<std::string>& titles = fake::windowState().titles;
    // Twelve frames write twelve titles after the first one. The sixth frame steps to 78, past 70,
    // and writes 0 instead.
    ASSERT_EQ(titles.size(), 13u);
    EXPECT_EQ(titles[5], "VurnTalvek - 65 / 70");
    EXPECT_EQ(titles[6], "VurnTalvek - 0 / 70");
    EXPECT_EQ(titles[7], "VurnTalvek - 13 / 70");
}

TEST_F(LoopTest, ASeekToTheEndStartsOverAndKeepsThePause) {
    stepClock(10);
    Demo demo(settings);
    demo.addEntry(&a, 0, 30);
    demo.addEntry(&b, 30, 70);
    onSwaps({2}, [] { press(window::keySpace); });
    fake::log().clear();
    int swaps = 0;
    // The handler installed by onSwaps (the Space at swap 2) is kept and called first, so the
    // pause still happens.
    const auto paused = fake::windowState().onSwap;
    fake::windowState().onSwap = [&] {
        paused();
        if (++swaps == 4) {
            // A seek to exactly the end makes the next frame turn as if the music had played
            // there.
            demo.seekTo(70);
        } else if (swaps == 6) {
            press(window::keyEsc);
        }
    };

    demo.run();

    const Calls expected = {"audio.setPaused 1", "A.render(20)", "audio.setPosition 70", "A.leave",
                            // A was left by the seek already; leaving again is harmless.
                            "A.leave", "A.rewind", "B.rewind", "audio.setPosition 0", "A.enter(0)",
                            "A.render(0)", "audio.stop"};
    // The turn keeps the pause: the music ends paused at 0 and the picture is drawn once at 0.
    EXPECT_EQ(callsSince("audio.setPaused 1"),
              joined({expected, {"audio.releaseSound", "B.leave", "A.release", "B.release"}}));
    EXPECT_TRUE(demo.paused());
    EXPECT_EQ(demo.nowMs(), 0u);
    EXPECT_TRUE(fake::audioState().paused);
    EXPECT_EQ(fake::audioState().positionMs, 0u);
}

TEST_F(LoopTest, WithoutTheSettingTheEndEndsThePresentation) {
    stepClock(10);
    // The setting must be cleared before Demo is constructed from it.
    settings.loop = false;
    Demo demo(settings);
    demo.addEntry(&a, 0, 30);
    fake::log().clear();

    EXPECT_TRUE(demo.run());
    const Calls calls = partAndMusicCalls();
    // Without the loop the end is reached once: A is entered once, never rewound, and its release
    // is the last call.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.enter(0)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.rewind"), 0);
    EXPECT_EQ(calls.back(), "A.release");
}

}  // namespace
