/*
 * Wraps GLFW and GLEW setup behind plain calls, keeping the last failure reason in one file-level
 * string. GLFW's error callback fills it, as does a failed glewInit; lastError reads it and
 * terminate empties it. Call init before open, and open before loadGlEntryPoints, since glewInit
 * works on the context open makes current.
 */
#include "platform/GlfwContext.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <string>

namespace glfwcontext {
namespace {

std::string error;

void recordError(int, const char* description) {
    error = description;
}

}  // namespace

bool init() {
    // Set before glfwInit, so that a failure inside glfwInit is recorded too.
    glfwSetErrorCallback(recordError);
    return glfwInit() == GLFW_TRUE;
}

GLFWwindow* open(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
                 int depthBits, int stencilBits, bool visible, GLFWmonitor* monitor) {
    // Resets hints, so that those from an earlier open do not carry over.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RED_BITS, redBits);
    glfwWindowHint(GLFW_GREEN_BITS, greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, blueBits);
    glfwWindowHint(GLFW_ALPHA_BITS, alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, stencilBits);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    // Left where it is: GLFW reports no event for moving it to a full-screen
    // window's centre, so the position known from the events would be wrong.
    glfwWindowHint(GLFW_CENTER_CURSOR, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(width, height, "", monitor, nullptr);
    if (window) {
        glfwMakeContextCurrent(window);
    }
    return window;
}

bool loadGlEntryPoints() {
    const GLenum result = glewInit();
    if (result != GLEW_OK) {
        error = reinterpret_cast<const char*>(glewGetErrorString(result));
        return false;
    }
    return true;
}

const char* lastError() {
    return error.empty() ? "no reason given" : error.c_str();
}

void terminate() {
    glfwTerminate();
    // Emptied so that a later run does not report a stale reason.
    error.clear();
}

}  // namespace glfwcontext
