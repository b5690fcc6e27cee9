/*
 * Turns window events into the show's commands: handle() sorts each event by kind, key presses go
 * to key(), left-button presses and drags go to scrubTo(), and pointer moves go to moved().
 * Commands act on the Transport, and the time bar and resizing go through the hooks. The only
 * state kept here is the pointer's last position, so that the time bar answers real moves and not
 * the first report of where the pointer already was.
 */
#include "app/Input.h"

#include <cstdint>
#include <utility>

#include "app/Transport.h"

Input::Input(Transport& transport, Hooks hooks) : transport_(transport), hooks_(std::move(hooks)) {}

void Input::handle(const window::Event& event) {
    switch (event.kind) {
        case window::Event::Kind::resize:
            hooks_.resized(event.width, event.height);
            break;
        case window::Event::Kind::key:
            // Only a press acts; any other action of the key is ignored.
            if (event.action == window::press) {
                key(event.key);
            }
            break;
        case window::Event::Kind::button:
            if (event.button == window::mouseButtonLeft && event.action == window::press) {
                // Where its button went down, though the pointer may have moved on since.
                int x = 0;
                int y = 0;
                window::getMousePos(&x, &y);
                scrubTo(x);
            }
            break;
        case window::Event::Kind::move:
            moved(event.x, event.y);
            break;
    }
}

void Input::key(int key) {
    switch (key) {
        case window::keySpace:
            transport_.togglePause();
            hooks_.showTimeBar();
            break;
        case window::keyEsc:
            transport_.stop();
            break;
        case window::keyRight:
            transport_.seekBy(Transport::stepMs);
            hooks_.showTimeBar();
            break;
        case window::keyLeft:
            transport_.seekBy(-Transport::stepMs);
            hooks_.showTimeBar();
            break;
        case window::keyHome:
            transport_.startOver();
            hooks_.showTimeBar();
            break;
        case window::keyF:
            // Full screen is switched on the window alone: the transport is not touched and the
            // time bar is not shown.
            window::setFullscreen(!window::isFullscreen());
            break;
        default:
            break;
    }
}

void Input::moved(int x, int y) {
    // The first position is where the pointer already was, not a move.
    if (pointer_ && *pointer_ != std::make_pair(x, y)) {
        hooks_.showTimeBar();
    }
    // Stored after the comparison, so that the next move is measured against this position.
    pointer_ = std::make_pair(x, y);
    // A drag is made of moves with the left button held: each one scrubs to the pointer's x, as a
    // click does.
    if (window::getMouseButton(window::mouseButtonLeft) == window::press) {
        scrubTo(x);
    }
}

void Input::scrubTo(int x) {
    // The window's width in the cursor's unit, which may differ from its pixels.
    int windowWidth = 0;
    int windowHeight = 0;
    window::getWindowSize(&windowWidth, &windowHeight);
    if (windowWidth <= 0) {
        return;
    }
    // Worked case: x 400 in a window 800 wide gives 0.5, and with endMs 60000 the seek goes to
    // 30000; x equal to the width gives 1 and the end itself.
    const double fraction = static_cast<double>(x) / static_cast<double>(windowWidth);
    if (fraction < 0.0 || fraction > 1.0) {
        return;
    }
    // The cast cuts toward zero, so a position between two milliseconds goes to the earlier one.
    transport_.seekTo(
        static_cast<std::uint32_t>(fraction * static_cast<double>(transport_.endMs())));
    hooks_.showTimeBar();
}
