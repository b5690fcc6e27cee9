#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "render/FramePlan.h"
#include "render/TextureTarget.h"

class StageVariants;
class ShaderProgram;

// Owns the full-screen quad and the resolution every pass uploads.
// Needs a current GL context with loaded entry points for its whole life.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One full-screen pass of the program at the given scene time.
    void drawPass(ShaderProgram& program, float seconds);

    // A scene's picture as `plan` says: exactly with `exact`, or at a reduced
    // size through `variants`; into the bound framebuffer or into the still.
    void drawScene(ShaderProgram& exact, StageVariants& variants, float seconds);

    // Copies the still into the bound framebuffer.
    void showStill();

    // The window is now this many pixels: passes fill it.
    void windowResized(int width, int height);

    // The size the scene is drawn at, at `scale` of the window's each way.
    std::array<int, 2> reducedSize(float scale) const {
        return {static_cast<int>(std::ceil(resolution[0] * scale)),
                static_cast<int>(std::ceil(resolution[1] * scale))};
    }

    // The widest and tallest picture the GL can draw and keep (viewport and
    // texture limits), in pixels.
    static int largestSide();

    std::array<float, 4> resolution{};
    // The window brings a smaller buffer up to its size itself, so the scenes
    // need their variant that draws straight into one (FramePlan).
    bool windowBringsUp = false;
    std::uint32_t vertexArray = 0;
    std::uint32_t vertexBuffer = 0;
    FramePlan plan;

private:
    void drawReduced(StageVariants& variants, bool intoStill, float seconds,
                     std::uint32_t destination);
    void drawFinishedReduced(StageVariants& variants, float seconds);

    // Half floats: the scene's colour before its finishing terms may exceed 1.
    TextureTarget reducedTarget_;
    TextureTarget widenedTarget_;
    TextureTarget still_;
};

// Scene seconds handed to a shader: exact conversion, division in double,
// one rounding to float.
inline float secondsFromMs(std::uint32_t ms, double offsetSec = 0.0) {
    return static_cast<float>(offsetSec + static_cast<double>(ms) / 1000.0);
}
