#include <GLFW/glfw3.h>

#include "platform/GlfwContext.h"
#include "platform/StopSignal.h"
#include "platform/Window.h"
#include "platform/capture/CaptureWindow.h"

namespace {

// The one window, like the real layer's.
struct State {
    GLFWwindow* handle = nullptr;
    int width = 1280;
    int height = 720;
};

State state;

}  // namespace

namespace capture {

void setWindowSize(int width, int height) {
    state.width = width;
    state.height = height;
}

}  // namespace capture

namespace window {

bool init() {
    return glfwcontext::init();
}

// Any mode gives a hidden window: only its context is used.
bool open(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
          int depthBits, int stencilBits, Mode) {
    state.handle = glfwcontext::open(width, height, redBits, greenBits, blueBits, alphaBits,
                                     depthBits, stencilBits, false, nullptr);
    return state.handle != nullptr;
}

bool loadGlEntryPoints() {
    return glfwcontext::loadGlEntryPoints();
}

const char* lastError() {
    return glfwcontext::lastError();
}

void setTitle(const char*) {}

// The driver's resolution and viewport become the capture size; no other
// input comes.
void setEventHandler(EventHandler handler) {
    if (handler && state.handle) {
        Event resized{Event::Kind::resize};
        resized.width = state.width;
        resized.height = state.height;
        handler(resized);
    }
}

// A stop signal ends the capture as closing a window ends the demo.
bool isOpen() {
    return state.handle != nullptr && StopSignal::received() == 0;
}

// The frames are read from the capture's own target, not shown.
void swapBuffers() {}

void swapBuffersAndWait(double) {}

// Frames go to files as fast as they are drawn: nothing to wait for.
void handleEventsFor(double) {}

int refreshRate() {
    return 0;
}

void getMousePos(int* x, int* y) {
    *x = 0;
    *y = 0;
}

int getMouseButton(int) {
    return release;
}

void getWindowSize(int* width, int* height) {
    *width = state.width;
    *height = state.height;
}

// The hidden window never changes its mode.
void setFullscreen(bool) {}

bool isFullscreen() {
    return false;
}

// What a window shows fills it.
bool drawInto(int, int) {
    return false;
}

bool bringsUpSmallerBuffers() {
    return false;
}

void terminate() {
    glfwcontext::terminate();
    state.handle = nullptr;
}

}  // namespace window
