#pragma once

#include <cstdint>

#include "render/Part.h"
#include "render/ShaderProgram.h"
#include "render/StageVariants.h"

// The glass-prism tunnel: the shader sees the demo time itself.
class TalvekPart : public Part {
public:
    bool init() override;
    void render(std::uint32_t ms) override;

    ShaderProgram program;
    // The same stage for drawing at a reduced size and into the still.
    StageVariants variants;
};
