/*
 * Stores each callback in the shared callbacks() table; the size, cursor and wheel setters then
 * call a new callback at once with where things stand, so it starts in step without waiting for an
 * event.
 */
#include "platform/WindowCallbacks.h"

namespace window {

void setSizeCallback(SizeCallback callback) {
    callbacks().size = callback;
    int width = 0;
    int height = 0;
    // Nothing is reported for an empty callback, nor while no window is open.
    if (callback && framebufferSize(&width, &height)) {
        callback(width, height);
    }
}

void setKeyCallback(KeyCallback callback) {
    callbacks().key = callback;
}

void setMouseButtonCallback(MouseButtonCallback callback) {
    callbacks().mouseButton = callback;
}

void setMousePosCallback(MousePosCallback callback) {
    callbacks().mousePos = callback;
    int x = 0;
    int y = 0;
    if (callback && cursorPosition(&x, &y)) {
        callback(x, y);
    }
}

void setMouseWheelCallback(MouseWheelCallback callback) {
    callbacks().mouseWheel = callback;
    // Unlike size and cursor, the wheel is reported without asking whether a window is open.
    if (callback) {
        callback(wheelPosition());
    }
}

void setCharCallback(CharCallback callback) {
    callbacks().character = callback;
}

}  // namespace window
