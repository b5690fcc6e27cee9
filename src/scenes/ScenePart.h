#pragma once

#include <cstdint>

#include "Timeline.h"
#include "render/Part.h"
#include "render/ShaderProgram.h"
#include "render/StageVariants.h"

// A scene of timeline::scenes drawn by its stage. Its shader sees the demo's
// time, and on every visit after the first the scene's lead on top.
class ScenePart : public Part {
public:
    // `windowBringsUp`: the window brings a smaller buffer up itself
    // (Renderer::windowBringsUp), so the scene needs its finished variant too.
    explicit ScenePart(const timeline::Scene& scene, bool windowBringsUp = false)
        : scene(scene), windowBringsUp(windowBringsUp) {}

    bool init() override;
    void enter(std::uint32_t ms) override;
    void render(std::uint32_t ms, Renderer& renderer) override;
    void rewind() override;

    const timeline::Scene& scene;
    const bool windowBringsUp;
    ShaderProgram program;
    // The same stage for drawing at a reduced size and into the still.
    StageVariants variants;
    std::uint32_t activations = 0;
};
