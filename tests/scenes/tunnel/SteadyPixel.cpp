/*
 * Decides which pixels of a rendered tunnel frame can be checked exactly. steadyRed marches the
 * float model through one pixel centre and then compares it with the double model and with rays
 * turned slightly along the diagonals. It returns the red level and the ray's log only when all of
 * these stay within the allowed levels and cross glass the same number of times. toLevel turns the
 * float red into the byte that is compared with the framebuffer.
 */
#include "SteadyPixel.h"

#include <algorithm>
#include <cmath>

namespace tunnel {
namespace {

// Only the entry, exit and refraction counts are compared; startsInGlass and steps may differ
// between the rays.
bool sameCrossings(const RayLog& a, const RayLog& b) {
    return a.entries == b.entries && a.exits == b.exits && a.refractions == b.refractions;
}

}  // namespace

// Clamps to [0, 1] before scaling, so 1.2 gives 255 and -0.1 gives 0; 0.5 gives 127.5, which
// lround rounds up to 128.
std::uint8_t toLevel(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

std::optional<ExpectedRed> steadyRed(int x, int y, int width, int height, float t) {
    const Vec2<float> resolution{static_cast<float>(width), static_cast<float>(height)};
    const Vec2<float> uv = viewUv(Vec2<float>{x + 0.5f, y + 0.5f}, resolution);
    const Vec2<float> coord = viewCoord(uv, resolution);
    const MarchResult<float> ray = march(coord, t);
    const double red = finalColour(ray.vol, ray.spec, uv, t).x;

    const Vec2<double> resolutionD{static_cast<double>(width), static_cast<double>(height)};
    const Shade<double> precise =
        shade(Vec2<double>{x + 0.5, y + 0.5}, resolutionD, static_cast<double>(t));
    // The double model must stay within half a level so both round to one byte; e.g. red 0.3000
    // against 0.3015 differs by about 0.38 levels and passes.
    if (std::abs(precise.colour.x - red) * 255.0 > 0.5 || !sameCrossings(precise.log, ray.log)) {
        return std::nullopt;
    }
    // Turn the ray by a few thousandths up to a tenth of a pixel; the
    // scanlines keep the pixel's own uv.
    // Wider turns may shift the level a little, never the crossings.
    struct Turn {
        float size;
        double levels;
    };
    // Each size nudges both coordinates at once toward the four diagonals, twelve marches in all;
    // the smallest turn must stay within half a level, the wider ones within 1.5.
    for (const Turn turn : {Turn{1e-4f, 0.5}, Turn{1e-3f, 1.5}, Turn{3e-3f, 1.5}}) {
        for (const Vec2<float> sign :
             {Vec2<float>{1, 1}, Vec2<float>{-1, 1}, Vec2<float>{1, -1}, Vec2<float>{-1, -1}}) {
            const MarchResult<float> near =
                march(Vec2<float>{coord.x + sign.x * turn.size, coord.y + sign.y * turn.size}, t);
            // uv stays the pixel's own, so only the march differs, not the scanlines or the
            // vignette.
            const double nearRed = finalColour(near.vol, near.spec, uv, t).x;
            if (std::abs(nearRed - red) * 255.0 > turn.levels ||
                !sameCrossings(near.log, ray.log)) {
                return std::nullopt;
            }
        }
    }
    return ExpectedRed{toLevel(red), ray.log};
}

}  // namespace tunnel
