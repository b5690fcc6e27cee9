#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DriverTest.h"
#include "RecordingPart.h"
#include "app/Demo.h"
#include "platform/Window.h"

namespace {

using Calls = std::vector<std::string>;

using PlaybackTest = DriverTest;

// A run of the loop over rows of the parts A to D at 10 ms a frame, with
// input (or a jump of the clock) inside some swaps, and what it does: the
// part and music calls from `from` on (all of them, or the first ones only),
// where the presentation ends, and the titles written (the first ones only
// when only the first calls are compared).
struct Row {
    const char* part;
    std::uint32_t startMs;
    std::uint32_t endMs;
};

struct Playback {
    const char* name;
    std::vector<Row> rows;
    Settings settings;
    bool musicLoads;
    std::vector<int> swaps;
    std::function<void()> atSwap;
    const char* from;
    bool firstCallsOnly;
    Calls calls;
    std::uint32_t endMs;
    std::optional<Calls> titles;
};

void PrintTo(const Playback& run, std::ostream* out) {
    *out << run.name;
}

Settings looping() {
    Settings settings;
    settings.loop = true;
    return settings;
}

// A start at 35 ms, paused.
Settings pausedAt35() {
    Settings settings;
    settings.startMs = 35;
    settings.startPaused = true;
    return settings;
}

const Calls withoutMusic = {
    "A.init",  "B.init",    "A.enter(0)", "audio.stop null", "audio.releaseSound null",
    "B.leave", "A.release", "B.release"};

class PlaybackRunTest : public DriverTest, public ::testing::WithParamInterface<Playback> {
public:
    static std::vector<Playback> runs();
};

std::vector<Playback> PlaybackRunTest::runs() {
    return {
        {"PlaysRowsInOrderAndEndsAtTheLastRowsEnd",
         {{"A", 0, 30}, {"B", 30, 50}, {"A", 50, 70}},
         Settings{},
         true,
         {},
         [] {},
         "A.init",
         false,
         {"A.init",
          "B.init",
          "audio.play",
          "A.enter(0)",
          "A.render(0)",
          "A.render(10)",
          "A.render(20)",
          "A.leave",
          "B.enter(30)",
          "B.render(30)",
          "B.render(40)",
          "B.leave",
          "A.enter(50)",
          "A.render(50)",
          "A.render(60)",
          "audio.stop",
          "audio.releaseSound",
          "A.leave",
          "A.release",
          "B.release",
          "A.release"},
         70,
         Calls{"VurnTalvek", "VurnTalvek - 10 / 70", "VurnTalvek - 20 / 70", "VurnTalvek - 30 / 70",
               "VurnTalvek - 40 / 70", "VurnTalvek - 50 / 70", "VurnTalvek - 60 / 70",
               "VurnTalvek - 70 / 70"}},
        // A slow frame, a hidden page or a stopped process: the clock jumps past
        // whole rows. The rows passed over are entered and left as playing
        // through them would, so a part that counts its visits counts them, and
        // the frame draws the row of its own time.
        {"AfterAStallTheNextFrameDrawsTheRowOfItsTime",
         {{"A", 0, 100}, {"B", 100, 200}, {"C", 200, 300}, {"D", 300, 400}},
         Settings{},
         true,
         {2},
         [] { fake::timerState().now += 250; },
         "A.render(0)",
         true,
         {"A.render(0)", "A.render(10)", "A.leave", "B.enter(100)", "B.leave", "C.enter(270)",
          "C.render(270)", "C.render(280)", "C.render(290)", "C.leave", "D.enter(300)",
          "D.render(300)"},
         400,
         std::nullopt},
        // Without music no frame is drawn, but the parts are entered, left and
        // released; with the loop there is nothing to repeat.
        {"WithoutMusicNothingIsDrawn",
         {{"A", 0, 25500}, {"B", 25500, 0}},
         Settings{},
         false,
         {},
         [] {},
         "A.init",
         false,
         withoutMusic,
         0,
         Calls{"VurnTalvek"}},
        {"WithoutMusicTheLoopHasNothingToRepeat",
         {{"A", 0, 25500}, {"B", 25500, 0}},
         looping(),
         false,
         {},
         [] {},
         "A.init",
         false,
         withoutMusic,
         0,
         Calls{"VurnTalvek"}},
        {"AClosedWindowEndsTheLoopBeforeTheNextFrame",
         {{"A", 0, 1000}},
         Settings{},
         true,
         {2},
         [] { fake::windowState().open = false; },
         "A.init",
         false,
         {"A.init", "audio.play", "A.enter(0)", "A.render(0)", "A.render(10)", "audio.stop",
          "audio.releaseSound", "A.leave", "A.release"},
         1000,
         std::nullopt},
        // The frame in which Esc arrived still steps the clock and writes its
        // title; only the last row's part is left.
        {"EscFinishesTheFrameAndLeavesOnlyTheLastRowsPart",
         {{"A", 0, 20}, {"B", 20, 60}, {"C", 60, 90}},
         Settings{},
         true,
         {3},
         [] { press(window::keyEsc); },
         "B.enter(20)",
         false,
         {"B.enter(20)", "B.render(20)", "audio.stop", "audio.releaseSound", "C.leave", "A.release",
          "B.release", "C.release"},
         90,
         Calls{"VurnTalvek", "VurnTalvek - 10 / 90", "VurnTalvek - 20 / 90",
               "VurnTalvek - 30 / 90"}},
        // As if played to there: A's row is left, and B's entered; Space resumes.
        {"StartsWhereTheSettingsSayAndWaitsThereForAResume",
         {{"A", 0, 30}, {"B", 30, 70}},
         pausedAt35(),
         true,
         {3},
         [] { press(window::keySpace); },
         "A.init",
         true,
         {"A.init", "B.init", "audio.play", "A.enter(0)", "A.leave", "B.enter(35)",
          "audio.setPosition 35", "audio.setPaused 1", "B.render(35)", "audio.setPaused 0",
          "B.render(35)", "B.render(45)"},
         70,
         Calls{"VurnTalvek", "VurnTalvek - 35 / 70", "VurnTalvek - 35 / 70", "VurnTalvek - 35 / 70",
               "VurnTalvek - 45 / 70"}},
    };
}

TEST_P(PlaybackRunTest, CallsTheMusicAndThePartsAsItShould) {
    const Playback& run = GetParam();
    fake::audioState().soundLoads = run.musicLoads;
    stepClock(10);
    std::map<std::string, std::unique_ptr<RecordingPart>> parts;
    Demo demo(run.settings);
    for (const Row& row : run.rows) {
        auto& part = parts[row.part];
        if (!part) {
            part = std::make_unique<RecordingPart>(row.part);
        }
        demo.addEntry(part.get(), row.startMs, row.endMs);
    }
    onSwaps(run.swaps, run.atSwap);
    fake::log().clear();

    EXPECT_TRUE(demo.run());

    const Calls calls = callsSince(run.from);
    if (run.firstCallsOnly) {
        ASSERT_GE(calls.size(), run.calls.size());
        EXPECT_EQ(
            Calls(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(run.calls.size())),
            run.calls);
    } else {
        EXPECT_EQ(calls, run.calls);
    }
    EXPECT_EQ(demo.endMs(), run.endMs);
    EXPECT_FALSE(demo.running());
    EXPECT_FALSE(demo.hasMusic());
    if (run.titles) {
        const Calls& titles = fake::windowState().titles;
        ASSERT_GE(titles.size(), run.titles->size());
        EXPECT_EQ(run.firstCallsOnly
                      ? Calls(titles.begin(),
                              titles.begin() + static_cast<std::ptrdiff_t>(run.titles->size()))
                      : titles,
                  *run.titles);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, PlaybackRunTest, ::testing::ValuesIn(PlaybackRunTest::runs()),
                         [](const ::testing::TestParamInfo<Playback>& info) {
                             return info.param.name;
                         });

TEST_F(PlaybackTest, TheTimeIsTheMusicAsHeardOnceTheOutputTellsIt) {
    // The output holds 45 ms: the first sound is heard 45 ms after it
    // starts, and the end when the music's last frame is.
    stepClock(10);
    fake::audioState().output.emplace(2880, 48000, 45);
    RecordingPart a("A");
    Demo demo;
    demo.addEntry(&a, 0, 60);
    demo.run();
    const Calls titles = {"VurnTalvek",           "VurnTalvek - 0 / 60",  "VurnTalvek - 0 / 60",
                          "VurnTalvek - 0 / 60",  "VurnTalvek - 0 / 60",  "VurnTalvek - 5 / 60",
                          "VurnTalvek - 15 / 60", "VurnTalvek - 25 / 60", "VurnTalvek - 35 / 60",
                          "VurnTalvek - 45 / 60", "VurnTalvek - 55 / 60", "VurnTalvek - 60 / 60"};
    EXPECT_EQ(fake::windowState().titles, titles);
}

TEST_F(PlaybackTest, ClockAccumulatesSecondsAndTruncatesToMilliseconds) {
    // 16.7 ms a frame: summing whole milliseconds would lose 0.7 ms each time.
    fake::timerState().frequency = 1000000;
    fake::timerState().stepPerFrame = 16700;
    RecordingPart a("A");
    Demo demo;
    demo.addEntry(&a, 0, 100);
    demo.run();

    const Calls renders = {"A.render(0)",  "A.render(16)", "A.render(33)",
                           "A.render(50)", "A.render(66)", "A.render(83)"};
    Calls actual;
    for (const std::string& call : partAndMusicCalls()) {
        if (call.rfind("A.render", 0) == 0) {
            actual.push_back(call);
        }
    }
    EXPECT_EQ(actual, renders);
    EXPECT_EQ(fake::windowState().titles.back(), "VurnTalvek - 100 / 100");
}

TEST_F(PlaybackTest, EmptyScheduleReturnsAtOnce) {
    Demo demo;
    fake::log().clear();
    EXPECT_TRUE(demo.run());
    EXPECT_TRUE(fake::log().empty());
    EXPECT_FALSE(demo.running());
    EXPECT_EQ(fake::windowState().titles, Calls{"VurnTalvek"});
}

TEST_F(PlaybackTest, FailedInitStopsBeforeAnythingPlays) {
    stepClock(10);
    RecordingPart a("A");
    RecordingPart b("B", false);
    RecordingPart c("C");
    Demo demo;
    demo.addEntry(&a, 0, 10);
    demo.addEntry(&b, 10, 20);
    demo.addEntry(&c, 20, 30);
    fake::log().clear();

    EXPECT_FALSE(demo.run());
    EXPECT_EQ(partAndMusicCalls(), (Calls{"A.init", "B.init"}));
    EXPECT_TRUE(a.initialized);
    EXPECT_FALSE(demo.running());
}

TEST_F(PlaybackTest, PartInThreeRowsIsInitialisedOnceAndReleasedThrice) {
    stepClock(10);
    RecordingPart a("A");
    RecordingPart b("B");
    a.initialized = false;
    Demo demo;
    demo.addEntry(&a, 0, 10);
    demo.addEntry(&b, 10, 20);
    demo.addEntry(&a, 20, 30);
    demo.addEntry(&a, 30, 40);
    demo.run();

    const Calls calls = partAndMusicCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.init"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "A.release"), 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "B.release"), 1);
}

TEST_F(PlaybackTest, TheTitleCountsPastTwoToTheThirtyOneMilliseconds) {
    stepClock(10);
    RecordingPart a("A");
    Demo demo;
    demo.addEntry(&a, 0, 3000000000u);
    int swaps = 0;
    fake::windowState().onSwap = [&swaps, &demo] {
        if (++swaps == 1) {
            press(window::keySpace);
            demo.seekTo(2500000000u);
        } else {
            press(window::keyEsc);
        }
    };

    demo.run();
    EXPECT_EQ(fake::windowState().titles.back(), "VurnTalvek - 2500000000 / 3000000000");
}

// What a browser does: a step per animation frame, with nothing in between.
TEST_F(PlaybackTest, FrameByFrameItPlaysAsTheLoopDoes) {
    const auto play = [](bool stepByStep) {
        fake::reset();
        stepClock(10);
        RecordingPart a("A");
        RecordingPart b("B");
        Demo demo;
        demo.addEntry(&a, 0, 30);
        demo.addEntry(&b, 30, 50);
        int frames = 0;
        if (stepByStep) {
            EXPECT_TRUE(demo.start());
            while (demo.step()) {
                ++frames;
            }
            // Ended: stepping again changes nothing.
            const Calls ended = fake::log();
            EXPECT_FALSE(demo.step());
            EXPECT_EQ(fake::log(), ended);
        } else {
            EXPECT_TRUE(demo.run());
        }
        return std::make_pair(fake::log(), frames);
    };
    const auto [looped, none] = play(false);
    const auto [stepped, frames] = play(true);
    EXPECT_EQ(stepped, looped);
    EXPECT_EQ(frames, 5);
}

TEST_F(PlaybackTest, PauseFreezesTheClockAndResumesFromTheFrozenTime) {
    stepClock(10);
    RecordingPart a("A");
    Demo demo;
    demo.addEntry(&a, 0, 40);
    onSwaps({2, 5}, [] { press(window::keySpace); });
    fake::log().clear();

    demo.run();
    // Paused, the picture is drawn once more, into the still (these frames
    // keep up, so exactly); then the loop only shows the still and waits for
    // input, without drawing the scene again.
    const Calls expected = {
        "audio.play",         "A.enter(0)",         "A.render(0)",        "window.swap",
        "A.render(10)",       "window.swap",        "audio.setPaused 1",  "A.render(20)",
        "renderer.showStill", "window.swap",        "renderer.showStill", "window.swapAndWait",
        "renderer.showStill", "window.swapAndWait", "audio.setPaused 0",  "A.render(20)",
        "window.swap",        "A.render(30)",       "window.swap",        "audio.stop"};
    const Calls calls = fake::log();
    const auto play = std::find(calls.begin(), calls.end(), "audio.play");
    ASSERT_GE(calls.end() - play, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_EQ(Calls(play, play + static_cast<std::ptrdiff_t>(expected.size())), expected);
    // Input takes effect at the frame's end: the frame in which Space pauses
    // counts its time, the music played through it; the one in which it
    // resumes counts none, the music played none of it.
    const Calls titles = {"VurnTalvek",           "VurnTalvek - 10 / 40", "VurnTalvek - 20 / 40",
                          "VurnTalvek - 20 / 40", "VurnTalvek - 20 / 40", "VurnTalvek - 20 / 40",
                          "VurnTalvek - 30 / 40", "VurnTalvek - 40 / 40"};
    EXPECT_EQ(fake::windowState().titles, titles);
}

}  // namespace
