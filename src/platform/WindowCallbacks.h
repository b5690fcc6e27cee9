#pragma once

#include "platform/Window.h"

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

}  // namespace window
