/*
 * Replaces the window layer with calls that log and act on the shared WindowState. Opening,
 * titles, fullscreen and buffer size only change fields there. Input reaches the program through
 * the handler set by setEventHandler, which tests call directly or from onSwap. Each swap advances
 * the fake timer by stepPerFrame before it runs onSwap, so input handled during a swap sees that
 * frame's time.
 */
#include <string>
#include <utility>

#include "FakePlatform.h"
#include "platform/Window.h"

namespace fake {

WindowState& windowState() {
    static WindowState state;
    return state;
}

}  // namespace fake

namespace window {

using fake::log;
using fake::windowState;

bool init() {
    log().push_back("window.init");
    return windowState().initSucceeds;
}

bool open(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
          int depthBits, int stencilBits, Mode mode) {
    // The colour bits are joined without separators, so 8, 8, 8, 0 log as 8880.
    log().push_back("window.open " + std::to_string(width) + "x" + std::to_string(height) + " " +
                    std::to_string(redBits) + std::to_string(greenBits) + std::to_string(blueBits) +
                    std::to_string(alphaBits) + " depth " + std::to_string(depthBits) +
                    " stencil " + std::to_string(stencilBits) +
                    (mode == Mode::fullscreen ? " fullscreen" : " windowed"));
    // The window counts as open only if opening succeeds; the mode is recorded either way.
    windowState().open = windowState().openSucceeds;
    windowState().fullscreen = mode == Mode::fullscreen;
    return windowState().openSucceeds;
}

bool loadGlEntryPoints() {
    log().push_back("window.loadGl");
    return windowState().glLoads;
}

const char* lastError() {
    return "fake failure";
}

void setTitle(const char* title) {
    // Titles set while the window is closed are dropped.
    if (windowState().open) {
        windowState().titles.emplace_back(title);
    }
}

void setEventHandler(EventHandler handler) {
    log().push_back("window.eventHandler");
    windowState().handler = std::move(handler);
    // A null handler is stored but sent nothing.
    if (!windowState().handler) {
        return;
    }
    // A new handler is told the framebuffer size and then the cursor position straight away,
    // before any swap.
    Event size{Event::Kind::resize};
    size.width = windowState().framebufferWidth;
    size.height = windowState().framebufferHeight;
    windowState().handler(size);
    Event cursor{Event::Kind::move};
    cursor.x = windowState().mouseX;
    cursor.y = windowState().mouseY;
    windowState().handler(cursor);
}

bool isOpen() {
    return windowState().open;
}

void swapBuffers() {
    log().push_back("window.swap");
    fake::timerState().now += fake::timerState().stepPerFrame;
    if (windowState().onSwap) {
        windowState().onSwap();
    }
}

void swapBuffersAndWait(double seconds) {
    log().push_back("window.swapAndWait");
    // Only records the asked wait; no time passes for it beyond stepPerFrame.
    windowState().waits.push_back(seconds);
    fake::timerState().now += fake::timerState().stepPerFrame;
    if (windowState().onSwap) {
        windowState().onSwap();
    }
}

void handleEventsFor(double seconds) {
    windowState().eventWaits.push_back(seconds);
    if (windowState().waitsPass) {
        // Rounds to the nearest tick: 0.0125 s at 1000 ticks a second is 12.5 plus 0.5, so 13
        // ticks.
        fake::timerState().now += static_cast<std::uint64_t>(
            seconds * static_cast<double>(fake::timerState().frequency) + 0.5);
    }
}

int refreshRate() {
    return windowState().refreshRate;
}

void getMousePos(int* x, int* y) {
    *x = windowState().mouseX;
    *y = windowState().mouseY;
}

int getMouseButton(int button) {
    // Only the left button has a state; any other button reads as released.
    return button == mouseButtonLeft ? windowState().leftButton : release;
}

void getWindowSize(int* width, int* height) {
    *width = windowState().windowWidth;
    *height = windowState().windowHeight;
}

void setFullscreen(bool fullscreen) {
    log().push_back("window.setFullscreen " + std::to_string(fullscreen));
    windowState().fullscreen = fullscreen;
}

bool isFullscreen() {
    return windowState().fullscreen;
}

bool drawInto(int width, int height) {
    // Without bringsUp the request is refused and the last buffer size is kept.
    if (!windowState().bringsUp) {
        return false;
    }
    windowState().bufferWidth = width;
    windowState().bufferHeight = height;
    return true;
}

bool bringsUpSmallerBuffers() {
    return windowState().bringsUp;
}

void terminate() {
    log().push_back("window.terminate");
    // Closes the window and drops the handler.
    windowState().open = false;
    windowState().handler = nullptr;
}

}  // namespace window
