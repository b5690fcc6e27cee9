#include "app/InputHandlers.h"

#include <GL/gl.h>

#include <cstdint>

#include "app/Demo.h"
#include "platform/Audio.h"
#include "platform/Window.h"
#include "render/Renderer.h"

void onResize(int width, int height) {
    Renderer* renderer = Renderer::instance;
    if (!renderer) {
        return;
    }
    renderer->resolution[0] = static_cast<float>(width);
    renderer->resolution[1] = static_cast<float>(height);
    glViewport(0, 0, width, height);
}

void onKey(int key, int action) {
    Demo* demo = Demo::instance;
    if (!demo || action != window::press) {
        return;
    }
    if (key == window::keySpace) {
        demo->paused = !demo->paused;
        audio::setPaused(demo->channel, demo->paused);
    } else if (key == window::keyEsc) {
        demo->running = false;
    }
}

void onMouseButton(int button, int action) {
    if (button != window::mouseButtonLeft || action != window::press) {
        return;
    }
    int x = 0;
    int y = 0;
    window::getMousePos(&x, &y);
    scrubTo(x);
}

void onMouseMove(int x, int) {
    if (window::getMouseButton(window::mouseButtonLeft) != window::press) {
        return;
    }
    scrubTo(x);
}

void ignoreEvent(int) {}

void ignoreEvent(int, int) {}

void scrubTo(int x) {
    Demo* demo = Demo::instance;
    if (!demo) {
        return;
    }
    // The divisor is the width asked of the window system, not the current size.
    const double fraction = static_cast<double>(x) / static_cast<double>(demo->width);
    if (fraction < 0.0 || fraction > 1.0) {
        return;
    }
    demo->seek(static_cast<std::uint32_t>(fraction * static_cast<double>(demo->endMs)));
}
