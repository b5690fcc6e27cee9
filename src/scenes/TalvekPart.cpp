/*
 * Builds the glass-prism tunnel's program and its variants from an embedded fragment source, then
 * draws it at the plain demo time. Renderer::instance must already be set.
 */
#include "scenes/TalvekPart.h"

#include "render/Renderer.h"

extern const char talvekFragmentSource[];

bool TalvekPart::init() {
    if (!buildSceneProgram(program, talvekFragmentSource, "glass-prism tunnel", initError) ||
        !variants.build(talvekFragmentSource, "glass-prism tunnel", initError,
                        Renderer::instance->windowBringsUp)) {
        return false;
    }
    initialized = true;
    return true;
}

void TalvekPart::render(std::uint32_t ms) {
    Renderer::instance->drawScene(program, variants, secondsFromMs(ms));
}
