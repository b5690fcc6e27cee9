#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <string>

#include "platform/Window.h"
#include "platform/capture/SessionSteps.h"

// A hidden window whose context the driver draws with; no input ever arrives
// and the frames go to the capture session instead of the screen.
namespace window {
namespace {

struct State {
    GLFWwindow* handle = nullptr;
    std::string error;
};

State state;

void recordError(int, const char* description) {
    state.error = description;
}

}  // namespace

bool init() {
    glfwSetErrorCallback(recordError);
    return glfwInit() == GLFW_TRUE;
}

// Any mode gives a hidden window: only its context is used.
bool open(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
          int depthBits, int stencilBits, Mode) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RED_BITS, redBits);
    glfwWindowHint(GLFW_GREEN_BITS, greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, blueBits);
    glfwWindowHint(GLFW_ALPHA_BITS, alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, stencilBits);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    state.handle = glfwCreateWindow(width, height, "", nullptr, nullptr);
    if (!state.handle) {
        return false;
    }
    glfwMakeContextCurrent(state.handle);
    return true;
}

bool loadGlEntryPoints() {
    const GLenum result = glewInit();
    if (result != GLEW_OK) {
        state.error = reinterpret_cast<const char*>(glewGetErrorString(result));
        return false;
    }
    return true;
}

const char* lastError() {
    return state.error.empty() ? "no reason given" : state.error.c_str();
}

void setTitle(const char*) {}

// The driver's resolution and viewport become the capture size.
void setSizeCallback(SizeCallback callback) {
    if (callback && state.handle) {
        callback(capture::steps::width(), capture::steps::height());
    }
}

void setKeyCallback(KeyCallback) {}

void setMouseButtonCallback(MouseButtonCallback) {}

void setMousePosCallback(MousePosCallback) {}

void setMouseWheelCallback(MouseWheelCallback) {}

void setCharCallback(CharCallback) {}

bool isOpen() {
    return state.handle && capture::steps::framesRemain();
}

void swapBuffers() {
    capture::steps::finishFrame();
}

void getMousePos(int* x, int* y) {
    *x = 0;
    *y = 0;
}

int getMouseButton(int) {
    return release;
}

void terminate() {
    glfwTerminate();
    state = State{};
}

}  // namespace window
