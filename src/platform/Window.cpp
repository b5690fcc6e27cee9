#include "platform/Window.h"

#include <GLFW/glfw3.h>

#include <string>

#include "platform/GlfwContext.h"

namespace window {
namespace {

// The one window these calls act on.
struct State {
    GLFWwindow* handle = nullptr;
    bool closed = false;
    // Setting a title wakes the event loop (the window system notifies its
    // change), so an unchanged one is not set again.
    std::string title;
    int wheel = 0;
    SizeCallback size = nullptr;
    KeyCallback key = nullptr;
    MouseButtonCallback mouseButton = nullptr;
    MousePosCallback mousePos = nullptr;
    MouseWheelCallback mouseWheel = nullptr;
    CharCallback character = nullptr;
};

State state;

// Esc has its own code; other non-printable keys carry no meaning for the
// callers and must not collide with it (3.x numbers Enter 257).
int translateKey(int key) {
    if (key == GLFW_KEY_ESCAPE) {
        return keyEsc;
    }
    return key < 256 ? key : -1;
}

void onFramebufferSize(GLFWwindow*, int width, int height) {
    if (state.size) {
        state.size(width, height);
    }
}

void onKey(GLFWwindow*, int key, int, int action, int) {
    if (action == GLFW_REPEAT || !state.key) {
        return;
    }
    state.key(translateKey(key), action == GLFW_PRESS ? press : release);
}

void onMouseButton(GLFWwindow*, int button, int action, int) {
    if (state.mouseButton) {
        state.mouseButton(button, action == GLFW_PRESS ? press : release);
    }
}

void onCursorPos(GLFWwindow*, double x, double y) {
    if (state.mousePos) {
        state.mousePos(static_cast<int>(x), static_cast<int>(y));
    }
}

void onScroll(GLFWwindow*, double, double yOffset) {
    state.wheel += static_cast<int>(yOffset);
    if (state.mouseWheel) {
        state.mouseWheel(state.wheel);
    }
}

void onChar(GLFWwindow*, unsigned int codepoint) {
    if (state.character) {
        state.character(static_cast<int>(codepoint), press);
    }
}

}  // namespace

bool init() {
    return glfwcontext::init();
}

bool open(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
          int depthBits, int stencilBits, Mode mode) {
    GLFWmonitor* monitor = mode == Mode::fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    state.handle = glfwcontext::open(width, height, redBits, greenBits, blueBits, alphaBits,
                                     depthBits, stencilBits, mode != Mode::hidden, monitor);
    if (!state.handle) {
        return false;
    }
    state.closed = false;
    glfwSetFramebufferSizeCallback(state.handle, onFramebufferSize);
    glfwSetKeyCallback(state.handle, onKey);
    glfwSetMouseButtonCallback(state.handle, onMouseButton);
    glfwSetCursorPosCallback(state.handle, onCursorPos);
    glfwSetScrollCallback(state.handle, onScroll);
    glfwSetCharCallback(state.handle, onChar);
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

void setSizeCallback(SizeCallback callback) {
    state.size = callback;
    if (callback && state.handle) {
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(state.handle, &width, &height);
        callback(width, height);
    }
}

void setKeyCallback(KeyCallback callback) {
    state.key = callback;
}

void setMouseButtonCallback(MouseButtonCallback callback) {
    state.mouseButton = callback;
}

void setMousePosCallback(MousePosCallback callback) {
    state.mousePos = callback;
    if (callback && state.handle) {
        int x = 0;
        int y = 0;
        getMousePos(&x, &y);
        callback(x, y);
    }
}

void setMouseWheelCallback(MouseWheelCallback callback) {
    state.mouseWheel = callback;
    if (callback) {
        callback(state.wheel);
    }
}

void setCharCallback(CharCallback callback) {
    state.character = callback;
}

bool isOpen() {
    if (!state.handle || state.closed) {
        return false;
    }
    if (glfwWindowShouldClose(state.handle)) {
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

void getMousePos(int* x, int* y) {
    if (!state.handle) {
        return;
    }
    double cursorX = 0.0;
    double cursorY = 0.0;
    glfwGetCursorPos(state.handle, &cursorX, &cursorY);
    *x = static_cast<int>(cursorX);
    *y = static_cast<int>(cursorY);
}

int getMouseButton(int button) {
    if (!state.handle) {
        return release;
    }
    return glfwGetMouseButton(state.handle, button) == GLFW_PRESS ? press : release;
}

void terminate() {
    glfwcontext::terminate();
    state = State{};
}

}  // namespace window
