#pragma once

#include "platform/Window.h"

// The event handler of the window interface, held and set alike by every
// layer that delivers input: the classic interface tells a new handler the
// size and the cursor as soon as it is set.
namespace window {

// What each such layer gives: its handler, and where things stand. The size
// (in pixels) and the cursor are false while no window is open.
EventHandler& eventHandler();
bool framebufferSize(int* width, int* height);
bool cursorPosition(int* x, int* y);

// Hands `event` to the handler, if there is one.
void deliver(const Event& event);

}  // namespace window
