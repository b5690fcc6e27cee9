#pragma once

#include <cstdint>
#include <string>

class Renderer;

// A scene as the driver sees it. Times are demo milliseconds from the start
// of the presentation. leave, rewind and release must be harmless when repeated.
class Part {
public:
    virtual ~Part() = default;
    virtual bool init() {
        initialized = true;
        return true;
    }
    virtual void release() {}
    virtual void enter(std::uint32_t) {}
    // Draws the picture at `ms` through `renderer`.
    virtual void render(std::uint32_t ms, Renderer& renderer) = 0;
    virtual void leave() {}
    // The presentation starts again: whatever the part kept of its earlier
    // visits is forgotten, so the next one plays as the first did.
    virtual void rewind() {}

    bool initialized = false;
    // Why init returned false, as a phrase the program can report.
    std::string initError;
};
