/*
 * Drives one shown timeline through each transport command and checks that time, pause, current
 * row, running state and the ordered calls to the music and the parts all move together. Each
 * CommandCase gives a starting Place, a command asked as a key press, a click or a page control,
 * the Place and running state expected after it, and the expected calls. The test places the show,
 * pauses it if the case says so, runs the command against the fixture's demo, then compares. Key
 * and click commands go through the fake window's event handler, and page commands through
 * applyPageControl, so the paired cases show that both routes give one result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TimelineShow.h"
#include "app/PageCommands.h"
#include "platform/Window.h"

namespace {

using Calls = std::vector<std::string>;

// Where the show stands before and after a command.
struct Place {
    std::int32_t row;
    std::uint32_t ms;
    bool paused;
};

struct CommandCase {
    const char* name;
    Place from;
    // Asks the command: by a key, the mouse or a page's control.
    std::function<void(Demo& demo)> ask;
    // Compared against the demo's state after the command, field by field.
    Place to;
    // Whether the demo still runs after the command; only the Esc case expects false.
    bool running;
    // What the music and the parts were told, in order.
    Calls calls;
};

// Hands a key event straight to the handler the demo registered with the fake window; only the
// kind and the key are set here.
void keyPress(int key) {
    window::Event event{window::Event::Kind::key};
    event.key = key;
    fake::windowState().handler(event);
}

// The button event carries no position: the place goes into the fake's mouseX, which
// window::getMousePos reports. In AClickGoesToItsPlace, 640 is half the fake window's default
// width of 1280, and the expected 39000 is half of 78000, the end the other cases stop at; the
// slider case seeks 39000 directly and expects the same calls.
void leftClickAt(int x) {
    fake::windowState().mouseX = x;
    window::Event event{window::Event::Kind::button};
    fake::windowState().handler(event);
}

// Each helper wraps a command in the form CommandCase::ask takes; key and click commands ignore
// the demo they are given, while page commands pass it on.
std::function<void(Demo&)> key(int key) {
    return [key](Demo&) { keyPress(key); };
}

std::function<void(Demo&)> click(int x) {
    return [x](Demo&) { leftClickAt(x); };
}

// ms defaults to 0 and matters only for the seek control here; ThePageSliderStopsAtTheEnd asks for
// 90000 and expects 78000.
std::function<void(Demo&)> page(page::Control control, std::uint32_t ms = 0) {
    return [control, ms](Demo& demo) { applyPageControl(control, ms, demo); };
}

// Joins the shared timeline fixture with gtest's value parameters, so gtest builds a new fixture
// for each CommandCase.
class TransportTest : public TimelineShow, public ::testing::WithParamInterface<CommandCase> {};

// For RightStopsAtTheEnd, the show is placed at row 4 and 75500, then paused; a 5000 step would
// reach 80500, but the case expects 78000 with the pause kept and a single setPosition call.
TEST_P(TransportTest, MovesTimePauseRowAndMusicTogether) {
    const CommandCase& c = GetParam();
    placeAt(c.from.row, c.from.ms);
    // The pause is asked after placing, so a paused start is reached from the given row and time.
    if (c.from.paused) {
        pause();
    }
    c.ask(*demo);
    EXPECT_EQ(demo->nowMs(), c.to.ms);
    EXPECT_EQ(demo->paused(), c.to.paused);
    EXPECT_EQ(demo->currentRow(), c.to.row);
    EXPECT_EQ(demo->running(), c.running);
    // The whole ordered list is compared, so an extra, missing or reordered call to the music or
    // to a part fails the case.
    EXPECT_EQ(partAndMusicCalls(), c.calls);
}

// The calls a start over makes after leaving the part it starts in: the rewinds, the music back to
// 0 and entering the first part at 0. Both the Home case and the startOver test put the leave of
// their starting part in front.
const Calls startOver = {"T.rewind",  "V.rewind", "T.rewind",
                         "V.rewind",  "T.rewind", "audio.setPosition 0",
                         "T.enter(0)"};

// Takes the first list by value so it can append to that copy and return it, leaving shared lists
// such as startOver as they were.
Calls joined(Calls first, const Calls& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The keys and the mouse beside the page's controls (and its media session,
// which sends the same): each pair asks the same of the transport.
INSTANTIATE_TEST_SUITE_P(
    Commands, TransportTest,
    ::testing::Values(CommandCase{"SpacePauses",
                                  {0, 10000, false},
                                  key(window::keySpace),
                                  {0, 10000, true},
                                  true,
                                  {"audio.setPaused 1"}},
                      CommandCase{"PagePlayPausePauses",
                                  {0, 10000, false},
                                  page(page::Control::playPause),
                                  {0, 10000, true},
                                  true,
                                  {"audio.setPaused 1"}},
                      CommandCase{"SpaceResumes",
                                  {1, 30000, true},
                                  key(window::keySpace),
                                  {1, 30000, false},
                                  true,
                                  {"audio.setPaused 0"}},
                      CommandCase{"PagePlayPauseResumes",
                                  {1, 30000, true},
                                  page(page::Control::playPause),
                                  {1, 30000, false},
                                  true,
                                  {"audio.setPaused 0"}},
                      CommandCase{"RightStepsOn",
                                  {0, 10000, false},
                                  key(window::keyRight),
                                  {0, 15000, false},
                                  true,
                                  {"audio.setPosition 15000"}},
                      CommandCase{"PageForwardStepsOn",
                                  {0, 10000, false},
                                  page(page::Control::forward),
                                  {0, 15000, false},
                                  true,
                                  {"audio.setPosition 15000"}},
                      CommandCase{"RightStopsAtTheEnd",
                                  {4, 75500, true},
                                  key(window::keyRight),
                                  {4, 78000, true},
                                  true,
                                  {"audio.setPosition 78000"}},
                      CommandCase{"PageForwardStopsAtTheEnd",
                                  {4, 75500, true},
                                  page(page::Control::forward),
                                  {4, 78000, true},
                                  true,
                                  {"audio.setPosition 78000"}},
                      CommandCase{"LeftStepsBackIntoTheRowBefore",
                                  {1, 27000, false},
                                  key(window::keyLeft),
                                  {0, 22000, false},
                                  true,
                                  {"audio.setPosition 22000", "V.leave", "T.enter(22000)"}},
                      CommandCase{"PageBackStepsBackIntoTheRowBefore",
                                  {1, 27000, false},
                                  page(page::Control::back),
                                  {0, 22000, false},
                                  true,
                                  {"audio.setPosition 22000", "V.leave", "T.enter(22000)"}},
                      CommandCase{"LeftStopsAtTheStart",
                                  {0, 3000, true},
                                  key(window::keyLeft),
                                  {0, 0, true},
                                  true,
                                  {"audio.setPosition 0"}},
                      CommandCase{"PageBackStopsAtTheStart",
                                  {0, 3000, true},
                                  page(page::Control::back),
                                  {0, 0, true},
                                  true,
                                  {"audio.setPosition 0"}},
                      CommandCase{"AClickGoesToItsPlace",
                                  {0, 10000, true},
                                  click(640),
                                  {1, 39000, true},
                                  true,
                                  {"audio.setPosition 39000", "T.leave", "V.enter(39000)"}},
                      CommandCase{"ThePageSliderGoesToItsPlace",
                                  {0, 10000, true},
                                  page(page::Control::seek, 39000),
                                  {1, 39000, true},
                                  true,
                                  {"audio.setPosition 39000", "T.leave", "V.enter(39000)"}},
                      CommandCase{"ThePageSliderStopsAtTheEnd",
                                  {4, 75500, false},
                                  page(page::Control::seek, 90000),
                                  {4, 78000, false},
                                  true,
                                  {"audio.setPosition 78000"}},
                      CommandCase{"HomeStartsOverAndKeepsThePause",
                                  {3, 60000, true},
                                  key(window::keyHome),
                                  {0, 0, true},
                                  true,
                                  joined({"V.leave"}, startOver)},
                      CommandCase{"EscStopsWhereItIs",
                                  {2, 50000, false},
                                  key(window::keyEsc),
                                  {2, 50000, false},
                                  false,
                                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The loop's turn asks the transport too: it starts over as Home does.
TEST_F(TimelineShow, TheTransportsStartOverIsHomesWithoutTheKey) {
    // Placed unpaused at row 3 and 60000, so after startOver the calls must equal Home's while the
    // pause stays off, with no key handled.
    placeAt(3, 60000);
    demo->startOver();
    EXPECT_EQ(demo->nowMs(), 0u);
    EXPECT_EQ(demo->currentRow(), 0);
    EXPECT_FALSE(demo->paused());
    EXPECT_EQ(partAndMusicCalls(), joined({"V.leave"}, startOver));
}

}  // namespace
