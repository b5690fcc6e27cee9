#pragma once

struct GLFWwindow;
struct GLFWmonitor;

// What both window layers do alike with GLFW: start it, make a window with
// its GL context current, load the GL entry points, and keep the last reason
// a call failed.
namespace glfwcontext {

bool init();

// A window with the given framebuffer bits whose context is current, or null.
GLFWwindow* open(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
                 int depthBits, int stencilBits, bool visible, GLFWmonitor* monitor);

bool loadGlEntryPoints();

const char* lastError();

void terminate();

}  // namespace glfwcontext
