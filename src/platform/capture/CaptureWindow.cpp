#include <GLFW/glfw3.h>

#include "platform/GlfwContext.h"
#include "platform/Window.h"
#include "platform/capture/SessionSteps.h"

// A hidden window whose context the driver draws with; no input ever arrives
// and the frames go to the capture session instead of the screen.
namespace window {
namespace {

GLFWwindow* handle = nullptr;

}  // namespace

bool init() {
    return glfwcontext::init();
}

// Any mode gives a hidden window: only its context is used.
bool open(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
          int depthBits, int stencilBits, Mode) {
    handle = glfwcontext::open(width, height, redBits, greenBits, blueBits, alphaBits, depthBits,
                               stencilBits, false, nullptr);
    return handle != nullptr;
}

bool loadGlEntryPoints() {
    return glfwcontext::loadGlEntryPoints();
}

const char* lastError() {
    return glfwcontext::lastError();
}

void setTitle(const char*) {}

// The driver's resolution and viewport become the capture size.
void setSizeCallback(SizeCallback callback) {
    if (callback && handle) {
        callback(capture::steps::width(), capture::steps::height());
    }
}

void setKeyCallback(KeyCallback) {}

void setMouseButtonCallback(MouseButtonCallback) {}

void setMousePosCallback(MousePosCallback) {}

void setMouseWheelCallback(MouseWheelCallback) {}

void setCharCallback(CharCallback) {}

bool isOpen() {
    return handle && capture::steps::framesRemain();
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
    glfwcontext::terminate();
    handle = nullptr;
}

}  // namespace window
