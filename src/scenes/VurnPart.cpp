/*
 * Builds the jewel-lattice program and its variants, then counts visits. Renderer::instance must
 * already be set before init and render.
 */
#include "scenes/VurnPart.h"

#include "render/Renderer.h"

extern const char vurnFragmentSource[];

bool VurnPart::init() {
    if (!buildSceneProgram(program, vurnFragmentSource, "jewel-lattice", initError) ||
        !variants.build(vurnFragmentSource, "jewel-lattice", initError,
                        Renderer::instance->windowBringsUp)) {
        return false;
    }
    initialized = true;
    return true;
}

void VurnPart::enter(std::uint32_t) {
    ++activations;
}

void VurnPart::rewind() {
    activations = 0;
}

void VurnPart::render(std::uint32_t ms) {
    // First visit: offset 0.0. The second and later visits pass 4.0. rewind resets the count, so
    // the next visit counts as a first one again.
    const double offsetSec = activations >= 2 ? 4.0 : 0.0;
    Renderer::instance->drawScene(program, variants, secondsFromMs(ms, offsetSec));
}
