/*
 * Window event handlers that act straight on the Demo through Demo::instance and on the Renderer
 * through Renderer::instance. Each one does nothing while its instance is null. Seeks are kept
 * within 0 and the Demo's endMs here, before Demo::seek is called.
 */
#include "app/InputHandlers.h"

#include <algorithm>
#include <cstdint>

#include "app/Demo.h"
#include "platform/Window.h"
#include "render/Renderer.h"

void onResize(int width, int height) {
    if (Renderer* renderer = Renderer::instance) {
        renderer->windowResized(width, height);
    }
}

namespace {

// How far Left and Right seek.
constexpr std::uint32_t keySeekMs = 5000;

}  // namespace

void onKey(int key, int action) {
    Demo* demo = Demo::instance;
    if (!demo || action != window::press) {
        return;
    }
    switch (key) {
        case window::keySpace:
            demo->togglePause();
            break;
        case window::keyEsc:
            // Esc only clears the Demo's running flag.
            demo->running = false;
            break;
        case window::keyRight:
            // Clamped to the end: nowMs 58000 with endMs 60000 seeks to 60000.
            demo->seek(std::min(demo->nowMs + keySeekMs, demo->endMs));
            break;
        case window::keyLeft:
            // Stops at 0 rather than letting the unsigned subtraction wrap: nowMs 3000 seeks to 0.
            demo->seek(demo->nowMs > keySeekMs ? demo->nowMs - keySeekMs : 0);
            break;
        case window::keyHome:
            demo->startOver();
            demo->showTimeBar();
            break;
        case window::keyF:
            window::setFullscreen(!window::isFullscreen());
            break;
        default:
            break;
    }
}

void onMouseButton(int button, int action) {
    if (button != window::mouseButtonLeft || action != window::press) {
        return;
    }
    int x = 0;
    int y = 0;
    window::getMousePos(&x, &y);
    scrubTo(x);
}

void onMouseMove(int x, int y) {
    if (Demo* demo = Demo::instance) {
        // The pointer is reported on every move, held button or not; scrubbing follows it only
        // while the left button is down.
        demo->pointerAt(x, y);
    }
    if (window::getMouseButton(window::mouseButtonLeft) != window::press) {
        return;
    }
    scrubTo(x);
}

// Handlers that take the event and do nothing, one for each parameter shape.
void ignoreEvent(int) {}

void ignoreEvent(int, int) {}

void scrubTo(int x) {
    Demo* demo = Demo::instance;
    if (!demo) {
        return;
    }
    // The window's width in the cursor's unit, which may differ from its pixels.
    int windowWidth = 0;
    int windowHeight = 0;
    window::getWindowSize(&windowWidth, &windowHeight);
    if (windowWidth <= 0) {
        return;
    }
    const double fraction = static_cast<double>(x) / static_cast<double>(windowWidth);
    if (fraction < 0.0 || fraction > 1.0) {
        return;
    }
    // Worked case: x 200 in a window 800 wide, with endMs 60000, seeks to 15000.
    demo->seek(static_cast<std::uint32_t>(fraction * static_cast<double>(demo->endMs)));
}
