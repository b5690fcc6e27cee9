/*
 * Exercises the real window layer on a live X display. Each test opens a 320x200 window, feeds it
 * real input with xdotool, lets the layer deliver events through swapBuffersAndWait, and checks
 * what the recording handler saw. The recorded events live in namespace-scope vectors that SetUp
 * clears, since record is a plain function handed to setEventHandler. The last test checks that
 * init fails with a reason when no display is set.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/StopSignal.h"
#include "platform/Window.h"

namespace {

// Sizes and positions from resize and move events, in the order they arrived.
std::vector<std::pair<int, int>> sizes;
std::vector<std::pair<int, int>> positions;
// Cursor events and left presses in the order they were handled, each with
// the position the layer gave for it.
std::vector<std::string> pointerEvents;
// The keys pressed.
std::vector<int> keys;

// Notes every event the layer hands over.
void record(const window::Event& event) {
    switch (event.kind) {
        case window::Event::Kind::resize:
            sizes.emplace_back(event.width, event.height);
            break;
        case window::Event::Kind::move:
            positions.emplace_back(event.x, event.y);
            pointerEvents.push_back("move " + std::to_string(event.x) + "," +
                                    std::to_string(event.y));
            break;
        case window::Event::Kind::button:
            // A press is recorded with the position getMousePos gives while the press is handled,
            // not with coordinates from the event; the click test checks this against a pointer
            // that has moved on.
            if (event.button == window::mouseButtonLeft && event.action == window::press) {
                int x = -1;
                int y = -1;
                window::getMousePos(&x, &y);
                pointerEvents.push_back("press " + std::to_string(x) + "," + std::to_string(y));
            }
            break;
        case window::Event::Kind::key:
            // Only presses are kept, so each key tapped by xdotool adds one entry.
            if (event.action == window::press) {
                keys.push_back(event.key);
            }
            break;
    }
}

// Runs a shell command (bounded by `timeout`) and returns its output, or fails the test.
std::string run(const std::string& command) {
    // timeout caps a hanging command at ten seconds, and its nonzero exit then fails the
    // expectation below.
    FILE* pipe = popen(("timeout 10 " + command).c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    // A failed popen leaves the output empty and the status at -1, which fails the check.
    const int status = pipe ? pclose(pipe) : -1;
    EXPECT_EQ(status, 0) << command;
    // Trailing newlines are cut so a window id can be pasted into the next command.
    while (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    return output;
}

// Handles events until `done` holds, for at most ten seconds.
bool handleEventsUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Swapping with a short wait is what lets the layer handle pending events; done is checked
        // before each swap.
        window::swapBuffersAndWait(0.05);
    }
    return true;
}

std::pair<int, int> windowSize() {
    // The -1 values stay if the layer does not fill in the size.
    std::pair<int, int> size{-1, -1};
    window::getWindowSize(&size.first, &size.second);
    return size;
}

class WindowLayerTest : public ::testing::Test {
protected:
    // The recorded vectors outlive each test, so they are emptied before a new window is opened.
    void SetUp() override {
        sizes.clear();
        positions.clear();
        pointerEvents.clear();
        keys.clear();
        ASSERT_TRUE(window::init()) << window::lastError();
        // A 320x200 window with 8 bits per colour, no alpha, 32 bits of depth and no stencil, in
        // open's argument order.
        ASSERT_TRUE(window::open(320, 200, 8, 8, 8, 0, 32, 0, window::Mode::windowed))
            << window::lastError();
        ASSERT_TRUE(window::loadGlEntryPoints()) << window::lastError();
    }
    // Terminate runs after every test, so tests that terminate the window themselves must reopen
    // it first.
    void TearDown() override { window::terminate(); }
};

TEST_F(WindowLayerTest, AHandlerIsToldTheSizeAndTheCursorOnceWhenSet) {
    window::setEventHandler(record);
    // Exactly one resize with the size the window was opened at, and one cursor position, whose
    // value depends on where the pointer is.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{320, 200}}));
    EXPECT_EQ(positions.size(), 1u);
    EXPECT_TRUE(keys.empty());
}

TEST_F(WindowLayerTest, OpenWindowTakesTitlesAndSwapsUntilTerminated) {
    EXPECT_TRUE(window::isOpen());
    window::setTitle("VurnTalvek - 1 / 2");
    window::swapBuffers();
    EXPECT_TRUE(window::isOpen());
    EXPECT_EQ(window::getMouseButton(window::mouseButtonLeft), window::release);
    window::terminate();
    EXPECT_FALSE(window::isOpen());
    // Calls after the window has gone do nothing.
    window::setTitle("gone");
    // Preset values show that getMousePos writes nothing once the window is gone.
    int x = 7;
    int y = 9;
    window::getMousePos(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
}

TEST_F(WindowLayerTest, AStopSignalClosesTheWindowAndKeepsItsContextForTeardown) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const StopSignal stopSignal(60);
        window::swapBuffers();
        EXPECT_TRUE(window::isOpen());
        // raise runs the signal's handler before it returns, so the check right after sees its
        // effect.
        std::raise(signal);
        EXPECT_FALSE(window::isOpen());
        // The program's GL objects are still deleted in a live context.
        EXPECT_TRUE(window::loadGlEntryPoints());
        window::terminate();
        // Reopened so that the next signal and the fixture's TearDown find a window.
        ASSERT_TRUE(window::init()) << window::lastError();
        ASSERT_TRUE(window::open(320, 200, 8, 8, 8, 0, 32, 0, window::Mode::windowed));
    }
}

// Pointer and keyboard events come from xdotool; the window must be the one
// under the pointer, as no other test draws on the display meanwhile.
TEST_F(WindowLayerTest, AClickIsTakenWhereItsButtonWentDownThoughThePointerMovedOnSince) {
    // A title no other window has, so the anchored search finds only this one.
    window::setTitle("window-layer-click");
    window::setEventHandler(record);
    window::swapBuffers();
    // --sync makes xdotool wait until a matching visible window exists.
    const std::string id = run("xdotool search --sync --onlyvisible --name '^window-layer-click$'");
    ASSERT_FALSE(id.empty());
    // All of it happens before the layer handles any of its events.
    run("xdotool mousemove --sync --window " + id + " 100 50 click 1 mousemove --sync --window " +
        id + " 300 60");
    // Waits for the final move to arrive; earlier entries include the move that setEventHandler
    // sent.
    ASSERT_TRUE(handleEventsUntil([] {
        return !pointerEvents.empty() && pointerEvents.back() == "move 300,60";
    })) << ::testing::PrintToString(pointerEvents);
    ASSERT_GE(pointerEvents.size(), 3u);
    // Only the last three entries are compared, since the events before the xdotool moves vary.
    const std::vector<std::string> last(pointerEvents.end() - 3, pointerEvents.end());
    EXPECT_EQ(last, (std::vector<std::string>{"move 100,50", "press 100,50", "move 300,60"}));
    int x = -1;
    int y = -1;
    window::getMousePos(&x, &y);
    // After handling, the layer reports the pointer at its latest place.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(300, 60));
}

TEST_F(WindowLayerTest, AFullScreenWindowKnowsThePointerWhereItWasAndWhereItGoes) {
    // Closes the fixture's window and moves the pointer before opening, so the fullscreen window
    // must know the position without any move toward it.
    window::terminate();
    run("xdotool mousemove --sync 1000 360");
    ASSERT_TRUE(window::init()) << window::lastError();
    ASSERT_TRUE(window::open(1280, 720, 8, 8, 8, 0, 32, 0, window::Mode::fullscreen))
        << window::lastError();
    window::setEventHandler(record);
    // Five short swaps let the window settle and handle its first events.
    for (int frame = 0; frame < 5; ++frame) {
        window::swapBuffersAndWait(0.05);
    }
    int x = -1;
    int y = -1;
    window::getMousePos(&x, &y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(1000, 360));
    // To the centre, where the window system might have put the pointer itself.
    run("xdotool mousemove --sync 640 360 click 1");
    ASSERT_TRUE(handleEventsUntil([] {
        // rfind at position 0 tests that the last entry starts with press.
        return !pointerEvents.empty() && pointerEvents.back().rfind("press", 0) == 0;
    })) << ::testing::PrintToString(pointerEvents);
    EXPECT_EQ(pointerEvents.back(), "press 640,360");
}

TEST_F(WindowLayerTest, FullScreenCoversTheDisplayAndTheWindowComesBackAtItsSize) {
    window::swapBuffers();
    EXPECT_EQ(windowSize(), std::make_pair(320, 200));
    EXPECT_FALSE(window::isFullscreen());
    // xdotool prints the display's width and height, which sscanf reads back.
    const std::string display = run("xdotool getdisplaygeometry");
    int displayWidth = 0;
    int displayHeight = 0;
    ASSERT_EQ(std::sscanf(display.c_str(), "%d %d", &displayWidth, &displayHeight), 2) << display;

    // The display has one mode (Xvfb's), the closest there is to 320x200.
    window::setFullscreen(true);
    EXPECT_TRUE(window::isFullscreen());
    // The change of size is polled through event handling until it shows.
    EXPECT_TRUE(handleEventsUntil([&] {
        return windowSize() == std::make_pair(displayWidth, displayHeight);
    })) << windowSize().first
        << "x" << windowSize().second;

    window::setFullscreen(false);
    EXPECT_FALSE(window::isFullscreen());
    // Leaving fullscreen must bring back the 320x200 the window was opened at.
    EXPECT_TRUE(handleEventsUntil([] { return windowSize() == std::make_pair(320, 200); }))
        << windowSize().first << "x" << windowSize().second;
}

TEST_F(WindowLayerTest, ArrowsHomeAndLettersHaveTheirCodesAndOtherSpecialKeysNone) {
    window::setTitle("window-layer-keys");
    window::setEventHandler(record);
    window::swapBuffers();
    const std::string id = run("xdotool search --sync --onlyvisible --name '^window-layer-keys$'");
    // The pointer is put inside the window first, as the keys go to the window under it.
    run("xdotool mousemove --sync --window " + id + " 10 10");
    run("xdotool key Right Left Home f Escape Return space");
    EXPECT_TRUE(handleEventsUntil([] { return keys.size() >= 7; }));
    // Return has no code and arrives as -1, while the other six keys map to their window
    // constants.
    EXPECT_EQ(keys, (std::vector<int>{window::keyRight, window::keyLeft, window::keyHome,
                                      window::keyF, window::keyEsc, -1, window::keySpace}));
}

TEST(WindowLayerFailure, OpeningWithoutADisplayFailsWithTheReason) {
    // The display is saved and set back at the end, so later tests can still open windows.
    const std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    EXPECT_FALSE(window::init());
    EXPECT_NE(std::string(window::lastError()).find("DISPLAY"), std::string::npos)
        << window::lastError();
    // terminate is called after the failed init as well.
    window::terminate();
    setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
