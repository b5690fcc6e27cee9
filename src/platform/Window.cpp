#include "platform/Window.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <string>

#include "platform/GlfwContext.h"
#include "platform/StopSignal.h"
#include "platform/WindowEvents.h"

namespace window {
namespace {

// The one window these calls act on.
struct State {
    GLFWwindow* handle = nullptr;
    bool closed = false;
    // Setting a title wakes the event loop (the window system notifies its
    // change), so an unchanged one is not set again.
    std::string title;
    // Kept from the events, so that a click is taken where its button went
    // down even when the pointer has moved on before the events are handled.
    int cursorX = 0;
    int cursorY = 0;
    int width = 0;
    int height = 0;
    // The size asked of open: the full-screen mode.
    int openedWidth = 0;
    int openedHeight = 0;
    bool hidden = false;
    bool fullscreen = false;
    // Where the window goes when it leaves full screen.
    int windowedX = 0;
    int windowedY = 0;
    int windowedWidth = 0;
    int windowedHeight = 0;
    // Asked of the window system as the window opens or changes monitor:
    // each asking is a round trip to the X server.
    int refreshRate = 0;
    EventHandler handler;
};

State state;

// The rate of the window's monitor, or of the primary one for a window.
int monitorRefreshRate() {
    GLFWmonitor* monitor = state.handle ? glfwGetWindowMonitor(state.handle) : nullptr;
    if (!monitor) {
        monitor = glfwGetPrimaryMonitor();
    }
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode ? mode->refreshRate : 0;
}

// Non-printable keys have codes of their own only where the callers give them
// a meaning; the rest must not collide with those (GLFW numbers Enter 257).
int translateKey(int key) {
    switch (key) {
        case GLFW_KEY_ESCAPE:
            return keyEsc;
        case GLFW_KEY_LEFT:
            return keyLeft;
        case GLFW_KEY_RIGHT:
            return keyRight;
        case GLFW_KEY_HOME:
            return keyHome;
        default:
            return key < 256 ? key : -1;
    }
}

void onWindowSize(GLFWwindow*, int width, int height) {
    state.width = width;
    state.height = height;
}

void onFramebufferSize(GLFWwindow*, int width, int height) {
    Event event{Event::Kind::resize};
    event.width = width;
    event.height = height;
    deliver(event);
}

void onKey(GLFWwindow*, int key, int, int action, int) {
    if (action == GLFW_REPEAT) {
        return;
    }
    Event event{Event::Kind::key};
    event.key = translateKey(key);
    event.action = action == GLFW_PRESS ? press : release;
    deliver(event);
}

void onMouseButton(GLFWwindow*, int button, int action, int) {
    Event event{Event::Kind::button};
    event.button = button;
    event.action = action == GLFW_PRESS ? press : release;
    deliver(event);
}

void onCursorPos(GLFWwindow*, double x, double y) {
    state.cursorX = static_cast<int>(x);
    state.cursorY = static_cast<int>(y);
    Event event{Event::Kind::move};
    event.x = state.cursorX;
    event.y = state.cursorY;
    deliver(event);
}

}  // namespace

EventHandler& eventHandler() {
    return state.handler;
}

bool framebufferSize(int* width, int* height) {
    if (!state.handle) {
        return false;
    }
    glfwGetFramebufferSize(state.handle, width, height);
    return true;
}

bool cursorPosition(int* x, int* y) {
    if (!state.handle) {
        return false;
    }
    getMousePos(x, y);
    return true;
}

bool init() {
    return glfwcontext::init();
}

bool open(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
          int depthBits, int stencilBits, Mode mode) {
    GLFWmonitor* monitor = mode == Mode::fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    // Leaving full screen, the window is centred on the desktop as it was before.
    const GLFWvidmode* desktop = monitor ? glfwGetVideoMode(monitor) : nullptr;
    state.windowedX = desktop ? std::max(0, (desktop->width - width) / 2) : 0;
    state.windowedY = desktop ? std::max(0, (desktop->height - height) / 2) : 0;
    state.handle = glfwcontext::open(width, height, redBits, greenBits, blueBits, alphaBits,
                                     depthBits, stencilBits, mode != Mode::hidden, monitor);
    if (!state.handle) {
        return false;
    }
    state.closed = false;
    state.openedWidth = width;
    state.openedHeight = height;
    state.windowedWidth = width;
    state.windowedHeight = height;
    state.hidden = mode == Mode::hidden;
    state.fullscreen = mode == Mode::fullscreen;
    state.refreshRate = monitorRefreshRate();
    glfwGetWindowSize(state.handle, &state.width, &state.height);
    double cursorX = 0.0;
    double cursorY = 0.0;
    glfwGetCursorPos(state.handle, &cursorX, &cursorY);
    state.cursorX = static_cast<int>(cursorX);
    state.cursorY = static_cast<int>(cursorY);
    glfwSetWindowSizeCallback(state.handle, onWindowSize);
    glfwSetFramebufferSizeCallback(state.handle, onFramebufferSize);
    glfwSetKeyCallback(state.handle, onKey);
    glfwSetMouseButtonCallback(state.handle, onMouseButton);
    glfwSetCursorPosCallback(state.handle, onCursorPos);
    return true;
}

bool loadGlEntryPoints() {
    return glfwcontext::loadGlEntryPoints();
}

const char* lastError() {
    return glfwcontext::lastError();
}

void setTitle(const char* title) {
    if (state.handle && !state.closed && state.title != title) {
        state.title = title;
        glfwSetWindowTitle(state.handle, title);
    }
}

bool isOpen() {
    if (!state.handle || state.closed) {
        return false;
    }
    // A stop signal asks the window to close as its close button does.
    if (glfwWindowShouldClose(state.handle) || StopSignal::received() != 0) {
        // The window goes from the screen at once; its context is kept for teardown.
        glfwHideWindow(state.handle);
        state.closed = true;
        return false;
    }
    return true;
}

void swapBuffers() {
    if (state.handle) {
        glfwSwapBuffers(state.handle);
    }
    glfwPollEvents();
}

void swapBuffersAndWait(double seconds) {
    if (state.handle) {
        glfwSwapBuffers(state.handle);
    }
    glfwWaitEventsTimeout(seconds);
}

void handleEventsFor(double seconds) {
    const double until = glfwGetTime() + seconds;
    // A stop signal or the close button ends the wait: the loop ends at once.
    for (double now = glfwGetTime(); now < until && StopSignal::received() == 0 &&
                                     !(state.handle && glfwWindowShouldClose(state.handle));
         now = glfwGetTime()) {
        glfwWaitEventsTimeout(until - now);
    }
}

int refreshRate() {
    return state.refreshRate;
}

void getMousePos(int* x, int* y) {
    if (!state.handle) {
        return;
    }
    *x = state.cursorX;
    *y = state.cursorY;
}

int getMouseButton(int button) {
    if (!state.handle) {
        return release;
    }
    return glfwGetMouseButton(state.handle, button) == GLFW_PRESS ? press : release;
}

void getWindowSize(int* width, int* height) {
    if (!state.handle) {
        return;
    }
    *width = state.width;
    *height = state.height;
}

void setFullscreen(bool fullscreen) {
    if (!state.handle || state.closed || state.hidden || fullscreen == state.fullscreen) {
        return;
    }
    if (fullscreen) {
        glfwGetWindowPos(state.handle, &state.windowedX, &state.windowedY);
        glfwGetWindowSize(state.handle, &state.windowedWidth, &state.windowedHeight);
        glfwSetWindowMonitor(state.handle, glfwGetPrimaryMonitor(), 0, 0, state.openedWidth,
                             state.openedHeight, GLFW_DONT_CARE);
    } else {
        glfwSetWindowMonitor(state.handle, nullptr, state.windowedX, state.windowedY,
                             state.windowedWidth, state.windowedHeight, GLFW_DONT_CARE);
    }
    state.fullscreen = fullscreen;
    state.refreshRate = monitorRefreshRate();
}

bool isFullscreen() {
    return state.fullscreen;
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
    state = State{};
}

}  // namespace window
