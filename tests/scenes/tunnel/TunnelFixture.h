#pragma once

#include <cstdint>
#include <vector>

#include "GlPartTest.h"

// One GL context and one initialised tunnel part per suite, drawing into a
// small offscreen viewport.
class TunnelFixture : public GlPartTest<timeline::sceneIndex("tunnel"), 48, 27> {
protected:
    // Draws the frame for demo time ms and reads it back, bottom row first.
    static std::vector<std::uint8_t> frame(std::uint32_t ms) {
        part->render(ms, gl().renderer());
        return gl().readPixels();
    }

    static std::uint8_t channel(const std::vector<std::uint8_t>& pixels, int x, int y, int c) {
        return pixels[static_cast<std::size_t>((y * width + x) * 4 + c)];
    }
};
