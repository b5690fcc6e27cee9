#pragma once

#include "platform/Window.h"

// The callbacks of the window interface, held and registered alike by every
// layer that delivers input: the classic interface tells the size, cursor
// and wheel callbacks where things stand as soon as they are registered.
namespace window {

// The callbacks a window layer hands its events to, one of each.
struct Callbacks {
    SizeCallback size = nullptr;
    KeyCallback key = nullptr;
    MouseButtonCallback mouseButton = nullptr;
    MousePosCallback mousePos = nullptr;
    MouseWheelCallback mouseWheel = nullptr;
    CharCallback character = nullptr;
};

// What each such layer gives: its callbacks, and where things stand. The
// size (in pixels) and the cursor are false while no window is open.
Callbacks& callbacks();
bool framebufferSize(int* width, int* height);
bool cursorPosition(int* x, int* y);
int wheelPosition();

}  // namespace window
