#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverTest.h"
#include "RecordingPart.h"
#include "TimeText.h"
#include "app/Demo.h"
#include "app/TimeBar.h"
#include "app/TimelineRows.h"
#include "platform/Window.h"

namespace {

using Calls = std::vector<std::string>;

TEST(TimeTextTest, ClockTextGivesMinutesSecondsAndMillisecondsAndHoursOnceThereAreAny) {
    using timeline::ClockUnit;
    struct Case {
        std::uint64_t ms;
        const char* toTheMillisecond;
        const char* toTheSecond;
    };
    const Case cases[] = {
        {0, "0:00.000", "0:00"},
        {7, "0:00.007", "0:00"},
        {59999, "0:59.999", "0:59"},
        {60000, "1:00.000", "1:00"},
        {64200, "1:04.200", "1:04"},
        {600000, "10:00.000", "10:00"},
        {3599999, "59:59.999", "59:59"},
        {3600000, "1:00:00.000", "1:00:00"},
        {9360000, "2:36:00.000", "2:36:00"},
        {4294967295, "1193:02:47.295", "1193:02:47"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeline::clockText(c.ms, ClockUnit::milliseconds), c.toTheMillisecond);
        EXPECT_EQ(timeline::clockText(c.ms, ClockUnit::seconds), c.toTheSecond);
    }
}

TEST(TimeTextTest, SecondsTextKeepsEveryMillisecond) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0.000"}, {7, "0.007"}, {12345, "12.345"}, {4294967295, "4294967.295"}};
    for (const auto& [ms, text] : cases) {
        EXPECT_EQ(timeline::secondsText(ms), text);
    }
}

class TimeBarContentTest : public DriverTest {
protected:
    // The presentation's rows with music of `musicMs`.
    void playMusicOf(std::uint32_t musicMs) {
        fake::audioState().lengthMs = musicMs;
        demo = std::make_unique<Demo>();
        addTimelineRows(*demo, {&t, &v});
    }

    RecordingPart t{"T"};
    RecordingPart v{"V"};
    std::unique_ptr<Demo> demo;
};

TEST_F(TimeBarContentTest, MarksEveryCutOfThePresentationAndSaysNowOfAll) {
    playMusicOf(78000);
    const TimeBarContent content = timeBarContent(64200, 78000, demo->schedule());
    EXPECT_EQ(content.text, "1:04.200 / 1:18.000");
    EXPECT_FLOAT_EQ(content.played, 64200.0f / 78000.0f);
    const std::vector<float> cuts = {25500.0f / 78000.0f, 47600.0f / 78000.0f, 53000.0f / 78000.0f,
                                     64200.0f / 78000.0f};
    ASSERT_EQ(content.cuts.size(), cuts.size());
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        EXPECT_FLOAT_EQ(content.cuts[i], cuts[i]);
    }
}

TEST_F(TimeBarContentTest, ShortMusicShowsOnlyTheCutsBeforeItsEnd) {
    playMusicOf(30000);
    const TimeBarContent content = timeBarContent(0, 30000, demo->schedule());
    EXPECT_EQ(content.text, "0:00.000 / 0:30.000");
    EXPECT_EQ(content.played, 0.0f);
    ASSERT_EQ(content.cuts.size(), 1u);
    EXPECT_FLOAT_EQ(content.cuts[0], 25500.0f / 30000.0f);
}

TEST_F(TimeBarContentTest, ATimePastTheEndShowsTheEnd) {
    playMusicOf(30000);
    const TimeBarContent content = timeBarContent(30016, 30000, demo->schedule());
    EXPECT_EQ(content.text, "0:30.000 / 0:30.000");
    EXPECT_EQ(content.played, 1.0f);
}

TEST_F(TimeBarContentTest, NothingToShowOfAnEmptyPresentation) {
    const TimeBarContent content = timeBarContent(0, 0, {});
    EXPECT_EQ(content.text, "0:00.000 / 0:00.000");
    EXPECT_EQ(content.played, 0.0f);
    EXPECT_TRUE(content.cuts.empty());
}

// The Demo with the bar, at 100 ms a frame, over one part from 0 to 10 s,
// drawn exactly: paused, the still is whole at once and the loop idles.
class TimeBarFramesTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        stepClock(100);
        settings.timeBar = true;
        settings.fixedScale = 1.0f;
    }

    // Runs until Esc in swap `last`, with `input` run in each swap before it.
    void play(int last, std::function<void(int swap)> input) {
        Demo demo(settings);
        demo.addEntry(&part, 0, 10000);
        int swaps = 0;
        fake::windowState().onSwap = [&] {
            input(++swaps);
            if (swaps == last) {
                press(window::keyEsc);
            }
        };
        fake::log().clear();
        EXPECT_TRUE(demo.run());
    }

    // For each frame, what it drew: the scene ("scene"), the still ("still"),
    // the bar ("bar <text>"), in order.
    static std::vector<Calls> frames() {
        std::vector<Calls> all(1);
        for (const std::string& call : fake::log()) {
            if (call == "window.swap" || call == "window.swapAndWait") {
                all.back().push_back(call == "window.swap" ? "swap" : "wait");
                all.emplace_back();
            } else if (call.rfind("A.render", 0) == 0) {
                all.back().push_back("scene");
            } else if (call == "renderer.showStill") {
                all.back().push_back("still");
            } else if (call.rfind("renderer.timeBar ", 0) == 0) {
                all.back().push_back("bar " + call.substr(17));
            }
        }
        all.pop_back();
        return all;
    }

    Settings settings;
    RecordingPart part{"A"};
};

TEST_F(TimeBarFramesTest, ASeekShowsTheBarOverTheSceneForTwoSeconds) {
    play(30, [](int swap) {
        if (swap == 3) {
            clickAt(640);
        }
    });
    const std::vector<Calls> drawn = frames();
    ASSERT_EQ(drawn.size(), 30u);
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        // Frames 3 to 22 (0-based) follow the seek within 2 s.
        if (frame < 3 || frame > 22) {
            EXPECT_EQ(drawn[frame], (Calls{"scene", "swap"}));
        } else {
            ASSERT_EQ(drawn[frame].size(), 3u);
            EXPECT_EQ(drawn[frame][0], "scene");
            EXPECT_EQ(drawn[frame][1].rfind("bar ", 0), 0u);
            EXPECT_EQ(drawn[frame][2], "swap");
        }
    }
    // The frame that jumped counts no time: the music starts at 5 s with it.
    EXPECT_EQ(drawn[3][1], "bar 0:05.000 / 0:10.000");
}

TEST_F(TimeBarFramesTest, PausedTheBarGoesOverTheStillAndTheWaitEndsWhenItIsDue) {
    play(40, [](int swap) {
        if (swap == 2) {
            press(window::keySpace);
        }
    });
    const std::vector<Calls> drawn = frames();
    ASSERT_EQ(drawn.size(), 40u);
    // The frame that paused counts its time: the music played through it.
    const std::string bar = "bar 0:00.200 / 0:10.000";
    // The paused picture goes into the still, which is shown; the bar over it.
    EXPECT_EQ(drawn[2], (Calls{"scene", "still", bar, "swap"}));
    for (int frame = 3; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        // The pause's reading was at frame 1's end; the bar goes 2 s, 20 frames, later.
        EXPECT_EQ(drawn[frame],
                  frame <= 21 ? (Calls{"still", bar, "wait"}) : (Calls{"still", "wait"}));
    }
    const std::vector<double>& waits = fake::windowState().waits;
    ASSERT_EQ(waits.size(), 37u);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        SCOPED_TRACE(i);
        // The last waits with the bar end when its 2 s are up, not a whole
        // idle wait later (here the clock steps 0.1 s a frame whatever the wait).
        const double expected = i == 17 ? 0.2 : i == 18 ? 0.1 : 0.25;
        EXPECT_NEAR(waits[i], expected, 1e-9);
    }
}

TEST_F(TimeBarFramesTest, ResumingShowsTheBarAgain) {
    play(40, [](int swap) {
        if (swap == 2 || swap == 30) {
            press(window::keySpace);
        }
    });
    const std::vector<Calls> drawn = frames();
    EXPECT_EQ(drawn[29], (Calls{"still", "wait"}));
    // The frame that paused counted its time, the one that resumed none; the
    // next goes on from there.
    EXPECT_EQ(drawn[30], (Calls{"scene", "bar 0:00.200 / 0:10.000", "swap"}));
    EXPECT_EQ(drawn[31], (Calls{"scene", "bar 0:00.300 / 0:10.000", "swap"}));
}

TEST_F(TimeBarFramesTest, APointerMoveShowsTheBarButWhereThePointerAlreadyWasDoesNot) {
    fake::windowState().mouseX = 40;
    fake::windowState().mouseY = 30;
    play(12, [](int swap) {
        if (swap == 2) {
            moveTo(40, 30);
        } else if (swap == 5) {
            moveTo(41, 30);
        }
    });
    const std::vector<Calls> drawn = frames();
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(drawn[frame].size(), frame < 5 ? 2u : 3u);
    }
}

TEST_F(TimeBarFramesTest, WithoutTheSettingNoBarIsMadeOrDrawn) {
    settings.timeBar = false;
    play(20, [](int swap) {
        if (swap == 2 || swap == 8) {
            press(window::keySpace);
        } else if (swap == 3) {
            clickAt(512);
        } else if (swap == 4) {
            moveTo(300, 200);
        }
    });
    for (const std::string& call : fake::log()) {
        EXPECT_EQ(call.rfind("renderer.timeBar", 0), std::string::npos) << call;
    }
}

}  // namespace
