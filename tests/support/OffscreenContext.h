#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/OffscreenTarget.h"
#include "render/Renderer.h"

// A hidden window's GL context with a Renderer and an offscreen target of the
// given size, for drawing passes and reading them back: the tests and the
// scene benchmark draw with it. One per process.
class OffscreenContext {
public:
    // Throws std::runtime_error saying why when no GL context can be made.
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    Renderer& renderer() { return *renderer_; }
    OffscreenTarget& target() { return *target_; }

    // Pixels as RGBA bytes, bottom row first.
    std::vector<std::uint8_t> readPixels() const { return target_->readPixels(); }

private:
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<OffscreenTarget> target_;
};
