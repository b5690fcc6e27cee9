/*
 * Tests that keyboard, mouse and direct seeks move the presentation's clock, music and current row
 * together, using the TimelineShow fixture and the fake window, audio and log that the tests read
 * back. Each case places the show in a row, acts, then compares the clock, the row and the ordered
 * part and music calls. In every seek the music's position is set before any part is left or
 * entered. The scrub cases map a cursor position across the window's width onto 0 to the
 * presentation's end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TimelineShow.h"
#include "platform/Window.h"

namespace {

using Calls = std::vector<std::string>;
using InputTest = TimelineShow;

// fromIndex is the row the show is placed in before the seek; toIndex is the row expected
// afterwards; partCalls are the part calls expected after the music call, empty when the row's
// part is neither left nor entered.
struct SeekCase {
    const char* name;
    std::int32_t fromIndex;
    std::uint32_t target;
    Calls partCalls;
    std::int32_t toIndex;
};

class SeekTest : public InputTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(SeekTest, MovesClockMusicAndRowTogether) {
    const SeekCase& c = GetParam();
    const ScheduleEntry& from = demo->schedule()[static_cast<std::size_t>(c.fromIndex)];
    // Starting from the row's midpoint keeps the start from falling on either of its edges, so
    // only the target decides whether the row changes.
    placeAt(c.fromIndex, from.start + (from.end - from.start) / 2);
    demo->seekTo(c.target);

    EXPECT_EQ(demo->nowMs(), c.target);
    EXPECT_EQ(demo->currentRow(), c.toIndex);
    // Every seek sets the music first, so the expected calls always begin with the target's
    // audio.setPosition.
    Calls expected = {"audio.setPosition " + std::to_string(c.target)};
    expected.insert(expected.end(), c.partCalls.begin(), c.partCalls.end());
    EXPECT_EQ(partAndMusicCalls(), expected);
}

// A new row of the same part is still left and re-entered, as T.leave then T.enter(50000) shows. A
// target at the presentation's end (78000) leaves the current part without entering one, and
// currentRow keeps its old index.
INSTANTIATE_TEST_SUITE_P(
    Targets, SeekTest,
    ::testing::Values(
        SeekCase{"WithinTheRow", 0, 10000, {}, 0}, SeekCase{"ToTheRowsStart", 1, 25500, {}, 1},
        SeekCase{"ToTheRowsEndKeepsTheRow", 0, 25500, {}, 0},
        SeekCase{"IntoAnotherPartsRow", 0, 30000, {"T.leave", "V.enter(30000)"}, 1},
        SeekCase{"IntoTheSamePartsLaterRow", 0, 50000, {"T.leave", "T.enter(50000)"}, 2},
        SeekCase{"BackIntoTheSamePartsEarlierRow", 3, 30000, {"V.leave", "V.enter(30000)"}, 1},
        SeekCase{"ToTheStartFromLater", 2, 0, {"T.leave", "T.enter(0)"}, 0},
        SeekCase{"NextRowsStartIsFoundExclusively", 0, 47600, {"T.leave", "T.enter(47600)"}, 2},
        SeekCase{"ToTheEndFindsNoRow", 1, 78000, {"V.leave"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// With the schedule cleared there is no part to leave or enter, so only the music call remains.
TEST_F(InputTest, SeekWithoutRowsMovesOnlyClockAndMusic) {
    demo->clear();
    demo->seekTo(1234);
    EXPECT_EQ(demo->nowMs(), 1234u);
    EXPECT_EQ(partAndMusicCalls(), Calls{"audio.setPosition 1234"});
}

// The seek moves the music to the exact millisecond and does not resume either the picture or the
// music.
TEST_F(InputTest, SeekWhilePausedKeepsTheExactTargetAndThePause) {
    pause();
    ASSERT_TRUE(fake::audioState().paused);
    demo->seekTo(1001);
    EXPECT_EQ(demo->nowMs(), 1001u);
    EXPECT_TRUE(demo->paused());
    EXPECT_TRUE(fake::audioState().paused);
    EXPECT_EQ(fake::audioState().positionMs, 1001u);
}

// target is the time a click at x should seek to, or nullopt when the click must change nothing.
struct ScrubCase {
    const char* name;
    int x;
    std::uint32_t endMs;
    std::optional<std::uint32_t> target;
};

class ScrubTest : public InputTest, public ::testing::WithParamInterface<ScrubCase> {};

TEST_P(ScrubTest, MapsTheWindowWidthOntoThePresentation) {
    const ScrubCase& c = GetParam();
    begin(c.endMs);
    // Placing the clock at 77 ms makes an ignored click visible: the time stays 77 and no call is
    // logged.
    placeAt(0, 77);
    clickAt(c.x);
    if (c.target) {
        EXPECT_EQ(demo->nowMs(), *c.target);
        ASSERT_FALSE(fake::log().empty());
        EXPECT_EQ(fake::log().front(), "audio.setPosition " + std::to_string(*c.target));
    } else {
        EXPECT_EQ(demo->nowMs(), 77u);
        EXPECT_TRUE(fake::log().empty());
    }
}

// The default width is 1280 and the result is truncated. One pixel of 78000 ms is 78000*1/1280 =
// 60.9, so 60; of 1000 ms it is 0.78, so 0; 640 of 77777 is 38888.5, so 38888. Both edges 0 and
// 1280 count as inside, while -1 and 1281 are ignored.
INSTANTIATE_TEST_SUITE_P(
    Positions, ScrubTest,
    ::testing::Values(ScrubCase{"LeftEdge", 0, 78000, 0u}, ScrubCase{"OnePixel", 1, 78000, 60u},
                      ScrubCase{"OnePixelOfAShortPiece", 1, 1000, 0u},
                      ScrubCase{"Middle", 640, 78000, 39000u},
                      ScrubCase{"MiddleOfAnOddLength", 640, 77777, 38888u},
                      ScrubCase{"RightEdge", 1280, 78000, 78000u},
                      ScrubCase{"LeftOfTheWindow", -1, 78000, std::nullopt},
                      ScrubCase{"RightOfTheWindow", 1281, 78000, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, ScrubDividesByTheWindowsWidthInTheCursorsUnitNotItsPixels) {
    // A window resized to 800 screen units, drawn at twice as many pixels.
    fake::windowState().windowWidth = 800;
    // Dividing by the 1600-pixel framebuffer would send x = 400 to 19500 and accept 801. Dividing
    // by the 800-unit width gives 400/800 of 78000 = 39000, and 800 reaches the end.
    resize(1600, 900);
    clickAt(400);
    EXPECT_EQ(demo->nowMs(), 39000u);
    clickAt(801);
    EXPECT_EQ(demo->nowMs(), 39000u);
    clickAt(800);
    EXPECT_EQ(demo->nowMs(), 78000u);
}

// The show is placed in row fromIndex at fromMs and paused, then the key is pressed; target is
// that time moved 5000 ms and clamped to 0 and the end.
struct KeySeekCase {
    const char* name;
    std::int32_t fromIndex;
    std::uint32_t fromMs;
    int key;
    std::uint32_t target;
    Calls partCalls;
};

class KeySeekTest : public InputTest, public ::testing::WithParamInterface<KeySeekCase> {};

TEST_P(KeySeekTest, SeeksLikeAScrub) {
    const KeySeekCase& c = GetParam();
    placeAt(c.fromIndex, c.fromMs);
    pause();
    // The release comes first, so a key that acted on release would have moved the clock before
    // the press.
    key(c.key, window::release);
    EXPECT_EQ(demo->nowMs(), c.fromMs) << "a release does nothing";
    key(c.key, window::press);

    EXPECT_EQ(demo->nowMs(), c.target);
    EXPECT_TRUE(demo->paused());
    Calls expected = {"audio.setPosition " + std::to_string(c.target)};
    expected.insert(expected.end(), c.partCalls.begin(), c.partCalls.end());
    EXPECT_EQ(partAndMusicCalls(), expected);
}

// From 24000, adding 5000 gives 29000, which lies in V's row, so T is left. From 5000, subtracting
// 5000 lands exactly on 0. From 75500, adding 5000 would pass 78000 and is clamped to it.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeySeekTest,
    ::testing::Values(KeySeekCase{"RightFiveSecondsOn", 0, 10000, window::keyRight, 15000, {}},
                      KeySeekCase{"RightIntoTheNextRow",
                                  0,
                                  24000,
                                  window::keyRight,
                                  29000,
                                  {"T.leave", "V.enter(29000)"}},
                      KeySeekCase{"RightStopsAtTheEnd", 4, 75500, window::keyRight, 78000, {}},
                      KeySeekCase{"RightAtTheEndStaysThere", 4, 78000, window::keyRight, 78000, {}},
                      KeySeekCase{"LeftFiveSecondsBack", 0, 10000, window::keyLeft, 5000, {}},
                      KeySeekCase{"LeftIntoThePreviousRow",
                                  1,
                                  27000,
                                  window::keyLeft,
                                  22000,
                                  {"V.leave", "T.enter(22000)"}},
                      KeySeekCase{"LeftStopsAtTheStart", 0, 3000, window::keyLeft, 0, {}},
                      KeySeekCase{"LeftFromExactlyFiveSeconds", 0, 5000, window::keyLeft, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a seek, Home makes every part forget its visits, as the loop's turn does.
TEST_F(InputTest, HomeStartsTheShowOverFromWhereverItIs) {
    // Each schedule row rewinds its part in order, so T, which has three rows, rewinds three
    // times. The part is entered at 0 even when the show was already there.
    const Calls startOver = {"T.rewind",  "V.rewind", "T.rewind",
                             "V.rewind",  "T.rewind", "audio.setPosition 0",
                             "T.enter(0)"};
    struct Case {
        std::int32_t fromIndex;
        std::uint32_t fromMs;
        const char* left;
    };
    // Starting from 0 in row 0 still leaves and re-enters T, so Home does more than a seek to 0.
    for (const Case& c : {Case{3, 60000, "V.leave"}, Case{0, 0, "T.leave"}}) {
        placeAt(c.fromIndex, c.fromMs);
        pause();
        key(window::keyHome, window::press);

        Calls expected = {c.left};
        expected.insert(expected.end(), startOver.begin(), startOver.end());
        EXPECT_EQ(partAndMusicCalls(), expected) << "from " << c.fromMs;
        EXPECT_EQ(demo->nowMs(), 0u);
        EXPECT_EQ(demo->currentRow(), 0);
        EXPECT_TRUE(demo->paused());
    }
}

TEST_F(InputTest, FSwitchesBetweenFullScreenAndAWindowOnEveryPress) {
    fake::windowState().fullscreen = true;
    key(window::keyF, window::press);
    // The release between the two presses must not toggle, or the second press would leave the
    // window as it was.
    key(window::keyF, window::release);
    EXPECT_FALSE(fake::windowState().fullscreen);
    key(window::keyF, window::press);
    EXPECT_TRUE(fake::windowState().fullscreen);
    EXPECT_EQ(fake::log(), (Calls{"window.setFullscreen 0", "window.setFullscreen 1"}));
    EXPECT_FALSE(demo->paused());
    EXPECT_EQ(demo->nowMs(), 0u);
}

// paused and running are the expected states after a single key event; audioCalls are the part and
// music calls it must cause.
struct KeyCase {
    const char* name;
    int key;
    int action;
    bool paused;
    bool running;
    Calls audioCalls;
};

class KeyTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, OnlyPressesOfSpaceAndEscDoAnything) {
    const KeyCase& c = GetParam();
    ASSERT_TRUE(demo->running());
    key(c.key, c.action);
    EXPECT_EQ(demo->paused(), c.paused);
    EXPECT_EQ(demo->running(), c.running);
    EXPECT_EQ(partAndMusicCalls(), c.audioCalls);
}

// Esc ends the run without any audio call, and only Space's press pauses the music. Releases,
// letters and an unknown key code leave everything as it was.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{"SpacePress", window::keySpace, window::press, true, true, {"audio.setPaused 1"}},
        KeyCase{"SpaceRelease", window::keySpace, window::release, false, true, {}},
        KeyCase{"EscPress", window::keyEsc, window::press, false, false, {}},
        KeyCase{"EscRelease", window::keyEsc, window::release, false, true, {}},
        KeyCase{"LetterPress", 'A', window::press, false, true, {}},
        KeyCase{"UnknownKeyPress", -1, window::press, false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two presses of Space pause and then resume, each sending its own audio call.
TEST_F(InputTest, SpaceTogglesPictureAndMusicOnEveryPress) {
    key(window::keySpace, window::press);
    key(window::keySpace, window::release);
    key(window::keySpace, window::press);
    EXPECT_FALSE(demo->paused());
    EXPECT_EQ(partAndMusicCalls(), (Calls{"audio.setPaused 1", "audio.setPaused 0"}));
}

struct ButtonCase {
    const char* name;
    int button;
    int action;
    bool seeks;
};

class ButtonTest : public InputTest, public ::testing::WithParamInterface<ButtonCase> {};

// With the cursor at 640 of 1280, a seek lands at 39000; anything else leaves the clock at 0.
TEST_P(ButtonTest, OnlyALeftPressScrubsToTheCursor) {
    fake::windowState().mouseX = 640;
    button(GetParam().button, GetParam().action);
    EXPECT_EQ(demo->nowMs(), GetParam().seeks ? 39000u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonTest,
    ::testing::Values(ButtonCase{"LeftPress", window::mouseButtonLeft, window::press, true},
                      ButtonCase{"LeftRelease", window::mouseButtonLeft, window::release, false},
                      ButtonCase{"RightPress", window::mouseButtonRight, window::press, false},
                      ButtonCase{"MiddlePress", window::mouseButtonMiddle, window::press, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, DragScrubsOnlyWhileTheLeftButtonIsHeldInsideTheWindow) {
    moveTo(320, 5);
    EXPECT_EQ(demo->nowMs(), 0u);
    // Moving the cursor does nothing until the fake window reports the left button as held.
    fake::windowState().leftButton = window::press;
    moveTo(320, 5);
    EXPECT_EQ(demo->nowMs(), 19500u);
    // Positions outside 0 to 1280 are ignored during a drag as well, so the time stays at 19500
    // (320/1280 of 78000).
    moveTo(-40, 5);
    moveTo(1300, 5);
    EXPECT_EQ(demo->nowMs(), 19500u);
    moveTo(1280, 5);
    EXPECT_EQ(demo->nowMs(), 78000u);
}

}  // namespace
