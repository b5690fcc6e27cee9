#include "OffscreenContext.h"

#include <stdexcept>
#include <string>

#include "platform/Window.h"

OffscreenContext::OffscreenContext(int width, int height) {
    // The window's own 64 x 64 size does not matter, since drawing goes to the target; on failure
    // the window layer is shut down before throwing, because the destructor will not run.
    if (!window::init() || !window::open(64, 64, 8, 8, 8, 0, 32, 0, window::Mode::hidden) ||
        !window::loadGlEntryPoints()) {
        const std::string error = std::string("no GL context: ") + window::lastError();
        window::terminate();
        throw std::runtime_error(error);
    }
    renderer_ = std::make_unique<Renderer>();
    renderer_->resolution = {static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f};
    target_ = std::make_unique<OffscreenTarget>(width, height);
    target_->bind();
}

OffscreenContext::~OffscreenContext() {
    // The target and renderer are released before terminate, while the context they were made in
    // still exists.
    target_.reset();
    renderer_.reset();
    window::terminate();
}
