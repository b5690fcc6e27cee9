#include "platform/WindowEvents.h"

#include <utility>

namespace window {

void setEventHandler(EventHandler handler) {
    eventHandler() = std::move(handler);
    Event size{Event::Kind::resize};
    if (framebufferSize(&size.width, &size.height)) {
        deliver(size);
    }
    Event cursor{Event::Kind::move};
    if (cursorPosition(&cursor.x, &cursor.y)) {
        deliver(cursor);
    }
}

void deliver(const Event& event) {
    // Held for the call: a handler may set another in its place.
    const EventHandler handler = eventHandler();
    if (handler) {
        handler(event);
    }
}

}  // namespace window
