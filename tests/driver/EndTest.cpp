/*
 * Plays each music length from just before its end, under six kinds of disturbance, with the time
 * taken from the audio output or only from the timer, and with or without looping. Each frame's
 * onSwap callback injects the disturbance in the last 20 ms, presses Esc once a loop has turned,
 * and closes the window past mostFrames so a hang still returns. After run(), every title is
 * parsed for its " - " time and " / " end. No time may pass the end, and the only step back
 * allowed is one turn to 0. Where the output is heard, every frame of the music must have played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "DriverTest.h"
#include "RecordingPart.h"
#include "app/Demo.h"
#include "platform/MusicLength.h"
#include "platform/Window.h"

// The end of the music ends the show, or turns it over, whatever its length
// and whatever happens just before it, and no title shows a time past it.
namespace {

struct Length {
    std::uint64_t frames;
    std::uint32_t rate;
};

// 4020, 64020 and 4060 ms, which frames / rate x 1000 in floating point puts
// just short of the whole millisecond; 2000 and 4000 ms, which it hits; and
// 4020.4 ms, not a whole millisecond at all.
constexpr Length lengths[] = {{177282, 44100}, {2823282, 44100}, {179046, 44100},
                              {88200, 44100},  {192000, 48000},  {177300, 44100}};

// What happens just before the music's end. nameOf gives each a test-name part.
enum class Before { nothing, pause, seek, stall, startInTheLastFrame, firstFrameAfterTheEnd };

std::string nameOf(Before before) {
    switch (before) {
        case Before::nothing:
            return "PlayedThrough";
        case Before::pause:
            return "APauseJustBeforeIt";
        case Before::seek:
            return "ASeekJustBeforeIt";
        case Before::stall:
            return "AStallJustBeforeIt";
        case Before::startInTheLastFrame:
            return "AStartWithinTheLastFrame";
        case Before::firstFrameAfterTheEnd:
            return "AFirstFrameAfterTheEnd";
    }
    return "";
}

// The timer runs at 1000 ticks per ms, so SetUp's 16700 ticks per frame are 16.7 ms.
constexpr std::uint64_t ticksPerMs = 1000;
// More frames than any of these plays take: past them the show hangs.
constexpr int mostFrames = 20000;

using Param = std::tuple<Length, Before, bool, bool>;

class EndTest : public DriverTest, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        // 16.7 ms a frame, as a 60 Hz display shows them.
        fake::timerState().frequency = 1000 * ticksPerMs;
        fake::timerState().stepPerFrame = 16700;
    }
};

// std::stoul reads the digits after the separator and stops at the first non-digit, so the rest of
// the title is ignored.
std::uint32_t nowIn(const std::string& title) {
    return static_cast<std::uint32_t>(std::stoul(title.substr(title.find(" - ") + 3)));
}

std::uint32_t endIn(const std::string& title) {
    return static_cast<std::uint32_t>(std::stoul(title.substr(title.find(" / ") + 3)));
}

TEST_P(EndTest, TheEndOfTheMusicEndsTheShowOrTurnsItOver) {
    const auto [length, before, heard, loop] = GetParam();
    const std::uint32_t endMs = *musicLengthMs(length.frames, length.rate);
    if (heard) {
        fake::audioState().output.emplace(length.frames, length.rate, 45);
    }
    Settings settings;
    settings.loop = loop;
    // For a 4020 ms song this starts at 4019, 3720 or 3020 ms.
    settings.startMs = before == Before::startInTheLastFrame     ? endMs - 1
                       : before == Before::firstFrameAfterTheEnd ? endMs - 300
                                                                 : endMs - 1000;
    Demo demo(settings);
    RecordingPart a("A");
    demo.addEntry(&a, 0, endMs);

    int frames = 0;
    bool done = false;
    bool hung = false;
    std::uint64_t pausedAt = 0;
    std::size_t turns = 0;
    fake::windowState().onSwap = [&] {
        Demo& shown = demo;
        const std::uint64_t now = fake::timerState().now;
        ++frames;
        // On the first frame the timer jumps 600 ms, so a start 300 ms before the end lands 300 ms
        // past it.
        if (frames == 1 && before == Before::firstFrameAfterTheEnd) {
            fake::timerState().now += 600 * ticksPerMs;
        }
        // This window is 20 ms wide, a little over one 16.7 ms frame, so the disturbance comes in
        // one of the last frames.
        if (!done && shown.nowMs() + 20 >= endMs && shown.nowMs() < endMs) {
            // The first space pauses. The second comes 400 ms of timer later.
            if (before == Before::pause && pausedAt == 0) {
                press(window::keySpace);
                pausedAt = now;
            } else if (before == Before::seek) {
                shown.seekTo(endMs - 3);
                done = true;
            } else if (before == Before::stall) {
                if (heard) {
                    fake::audioState().output->stall(300);
                } else {
                    fake::timerState().now += 300 * ticksPerMs;
                }
                done = true;
            }
        }
        if (pausedAt != 0 && !done && now >= pausedAt + 400 * ticksPerMs) {
            press(window::keySpace);
            done = true;
        }
        // Looping, once the turn has come, the show is ended by hand.
        const std::vector<std::string>& log = fake::log();
        // Each "audio.setPosition 0" in the whole log counts as one turn.
        turns = static_cast<std::size_t>(std::count(log.begin(), log.end(), "audio.setPosition 0"));
        if (loop && turns > 0) {
            press(window::keyEsc);
        }
        // Closing the window makes run() return, and the hung flag then fails the test with the
        // last title.
        if (frames > mostFrames) {
            hung = true;
            fake::windowState().open = false;
        }
    };

    ASSERT_TRUE(demo.run());
    ASSERT_FALSE(hung) << "stuck at " << fake::windowState().titles.back();
    const std::vector<std::string>& titles = fake::windowState().titles;
    std::uint32_t previous = settings.startMs;
    bool turned = false;
    // titles[0] is the plain title set at construction, which carries no times.
    for (std::size_t i = 1; i < titles.size(); ++i) {
        const std::uint32_t now = nowIn(titles[i]);
        EXPECT_EQ(endIn(titles[i]), endMs) << titles[i];
        ASSERT_LE(now, endMs) << "title " << i;
        // The only step back is the loop's turn, to 0.
        if (now < previous) {
            EXPECT_TRUE(loop && now == 0 && !turned) << titles[i - 1] << " then " << titles[i];
            turned = true;
        }
        previous = now;
    }
    if (loop) {
        EXPECT_EQ(turns, 1u);
        EXPECT_TRUE(turned);
    } else {
        EXPECT_EQ(nowIn(titles.back()), endMs);
    }
    if (heard) {
        // Ended, or turned over, only once every frame had been heard.
        fake::HeardOutput& output = *fake::audioState().output;
        // Looping, only the frames heard before the output was last moved are counted. The turn's
        // move would otherwise mix in the replay.
        EXPECT_EQ(loop ? output.heardBeforeLastMove() : output.heard().frames, length.frames);
    }
}

// The combination gives 6 x 6 x 2 x 2 = 144 cases, named for example
// 177282At44100PlayedThroughHeardLooping.
INSTANTIATE_TEST_SUITE_P(Lengths, EndTest,
                         ::testing::Combine(::testing::ValuesIn(lengths),
                                            ::testing::Values(Before::nothing, Before::pause,
                                                              Before::seek, Before::stall,
                                                              Before::startInTheLastFrame,
                                                              Before::firstFrameAfterTheEnd),
                                            ::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             const Length length = std::get<0>(info.param);
                             return std::to_string(length.frames) + "At" +
                                    std::to_string(length.rate) + nameOf(std::get<1>(info.param)) +
                                    (std::get<2>(info.param) ? "Heard" : "Counted") +
                                    (std::get<3>(info.param) ? "Looping" : "");
                         });

}  // namespace
