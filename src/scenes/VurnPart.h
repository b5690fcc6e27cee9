#pragma once

#include <cstdint>

#include "render/Part.h"
#include "render/ShaderProgram.h"
#include "render/StageVariants.h"

// The jewel lattice: every visit after the first runs 4 s ahead in shader time.
class VurnPart : public Part {
public:
    bool init() override;
    void enter(std::uint32_t ms) override;
    void render(std::uint32_t ms) override;
    void rewind() override;

    ShaderProgram program;
    // The same stage for drawing at a reduced size and into the still.
    StageVariants variants;
    std::uint32_t activations = 0;
};
