#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/Window.h"

class Transport;

// The window's events as the show's commands: Space pauses and resumes, the
// arrows step back and on, Home starts over, Esc stops, F switches full
// screen, and a left click or a drag with it held goes to its place across
// the window. Every command and every move of the pointer shows the time bar.
class Input {
public:
    struct Hooks {
        std::function<void()> showTimeBar;
        // The window's new size in pixels.
        std::function<void(int width, int height)> resized;
    };

    Input(Transport& transport, Hooks hooks);

    void handle(const window::Event& event);

private:
    void key(int key);
    // To x / width of the show; positions outside the window are ignored.
    void scrubTo(int x);
    void moved(int x, int y);

    Transport& transport_;
    Hooks hooks_;
    std::optional<std::pair<int, int>> pointer_;
};
