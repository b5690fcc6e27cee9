#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "GlPartTest.h"
#include "LatticeModel.h"

namespace {

constexpr int targetWidth = 64;
constexpr int targetHeight = 36;
constexpr int tolerance = 2;  // 8-bit levels: GLSL built-ins are not libm

// One rendered frame: the demo time, the entry count that sets the offset,
// the shader time that follows from the two, and the viewport.
struct Frame {
    const char* name;
    std::uint32_t ms;
    std::uint32_t activations;
    float seconds;
    int width;
    int height;
};

const Frame frames[] = {
    {"Path1", 26300, 1, 26.3f, 64, 36},
    {"Path1Late", 30000, 1, 30.0f, 64, 36},
    {"Path2AtItsBound", 31000, 1, 31.0f, 64, 36},
    {"Path2", 34200, 1, 34.2f, 64, 36},
    {"Path3AtItsBound", 36500, 1, 36.5f, 64, 36},
    {"Path3", 42000, 1, 42.0f, 64, 36},
    {"Path3Square", 42000, 1, 42.0f, 36, 36},
    {"Path4AtItsBoundBySeek", 45000, 3, 49.0f, 64, 36},
    {"Path4SecondEntry", 53000, 2, 57.0f, 64, 36},
    {"Path4HexagonalJewels", 58830, 2, 62.83f, 48, 27},
    {"Path4TriangularJewels", 62000, 2, 66.0f, 64, 36},
};

struct Rgba {
    int r, g, b, a;
};

int level(float c) {
    return static_cast<int>(std::lround(std::min(std::max(c, 0.0f), 1.0f) * 255.0f));
}

// A pixel whose model colour moves by more than a level when the image-plane
// point is nudged by a fraction of a pixel lies on an edge or a grazing ray:
// there rounding, not the formulas, decides the colour.
bool stable(const Frame& f, int x, int y, const lattice::Pixel& centre) {
    const float d = 1e-3f;
    const float nudges[4][2] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}};
    for (const auto& n : nudges) {
        const lattice::Pixel p = lattice::pixel(f.seconds, x, y, f.width, f.height, n[0], n[1]);
        if (std::abs(level(p.colour.x) - level(centre.colour.x)) > 1 ||
            std::abs(level(p.colour.y) - level(centre.colour.y)) > 1 ||
            std::abs(level(p.colour.z) - level(centre.colour.z)) > 1 ||
            p.march.id != centre.march.id) {
            return false;
        }
    }
    return true;
}

class LatticeRenderTest
    : public GlPartTest<timeline::sceneIndex("lattice"), targetWidth, targetHeight>,
      public ::testing::WithParamInterface<Frame> {
protected:
    // Renders the frame through the class, as the playback loop does.
    static std::vector<Rgba> render(const Frame& f) {
        gl().target().bind();
        // A pixel the pass skipped would keep this half-transparent magenta.
        glClearColor(1.0f, 0.0f, 1.0f, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT);
        glViewport(0, 0, f.width, f.height);
        gl().renderer().resolution = {static_cast<float>(f.width), static_cast<float>(f.height),
                                      0.0f, 0.0f};
        part->activations = f.activations;
        part->render(f.ms, gl().renderer());
        const std::vector<std::uint8_t> bytes = gl().readPixels();
        std::vector<Rgba> pixels;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                const std::uint8_t* p = &bytes[static_cast<std::size_t>((y * targetWidth + x) * 4)];
                pixels.push_back({p[0], p[1], p[2], p[3]});
            }
        }
        return pixels;
    }
};

std::string describe(int x, int y, const Rgba& got, const lattice::Pixel& want) {
    std::ostringstream out;
    out << " (" << x << "," << y << ") got " << got.r << "," << got.g << "," << got.b << " want "
        << level(want.colour.x) << "," << level(want.colour.y) << "," << level(want.colour.z)
        << " id " << want.march.id << " t " << want.march.t << ";";
    return out.str();
}

TEST_P(LatticeRenderTest, MatchesTheModelAtEveryStablePixel) {
    const Frame& f = GetParam();
    const std::vector<Rgba> pixels = render(f);
    int checked = 0;
    int wrong = 0;
    std::string report;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const Rgba& got = pixels[static_cast<std::size_t>(y * f.width + x)];
            EXPECT_EQ(got.a, 255);
            const lattice::Pixel want = lattice::pixel(f.seconds, x, y, f.width, f.height);
            if (!stable(f, x, y, want)) {
                continue;
            }
            ++checked;
            if (std::abs(got.r - level(want.colour.x)) > tolerance ||
                std::abs(got.g - level(want.colour.y)) > tolerance ||
                std::abs(got.b - level(want.colour.z)) > tolerance) {
                if (++wrong <= 5) {
                    report += describe(x, y, got, want);
                }
            }
        }
    }
    // Most of the picture must take part, or the comparison says little.
    EXPECT_GT(checked, f.width * f.height * 4 / 5);
    EXPECT_EQ(wrong, 0) << "of " << checked << " pixels:" << report;
}

// Rendered channel over the model's gamma-corrected scene colour: what the
// scanlines and the vignette made of it. Only bright channels, where one
// 8-bit level moves the ratio little.
struct Factors {
    float lowest = 2.0f;  // relative to the vignette
    float highest = 0.0f;
};

TEST_P(LatticeRenderTest, ScanlinesAndVignetteBoundEveryChannel) {
    const Frame& f = GetParam();
    const std::vector<Rgba> pixels = render(f);
    const float slack = 0.03f;
    Factors factors;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const float uvX = (static_cast<float>(x) + 0.5f) / static_cast<float>(f.width);
            const float uvY = (static_cast<float>(y) + 0.5f) / static_cast<float>(f.height);
            const float vignette =
                1.0f - ((uvX - 0.5f) * (uvX - 0.5f) + (uvY - 0.5f) * (uvY - 0.5f));
            const Rgba& got = pixels[static_cast<std::size_t>(y * f.width + x)];
            // The gamma-corrected colour is at most 1, so the vignette caps every channel.
            EXPECT_LE(std::max({got.r, got.g, got.b}), level(vignette) + tolerance)
                << x << "," << y;

            const lattice::Pixel want = lattice::pixel(f.seconds, x, y, f.width, f.height);
            if (!stable(f, x, y, want)) {
                continue;
            }
            const lattice::Ray ray = lattice::cameraRay(
                f.seconds, (2.0f * uvX - 1.0f) * (static_cast<float>(f.width) / f.height),
                2.0f * uvY - 1.0f);
            const lattice::Vec3 scene = lattice::sceneColour(ray, want.march, f.seconds);
            const float gamma[3] = {std::sqrt(scene.x), std::sqrt(scene.y), std::sqrt(scene.z)};
            const int channels[3] = {got.r, got.g, got.b};
            for (int c = 0; c < 3; ++c) {
                if (gamma[c] < 0.25f) {
                    continue;
                }
                const float factor = static_cast<float>(channels[c]) / (255.0f * gamma[c]);
                EXPECT_GE(factor, 0.8f * vignette - slack) << x << "," << y << " channel " << c;
                EXPECT_LE(factor, vignette + slack) << x << "," << y << " channel " << c;
                factors.lowest = std::min(factors.lowest, factor / vignette);
                factors.highest = std::max(factors.highest, factor / vignette);
            }
        }
    }
    // The stripes darken by up to a fifth.
    EXPECT_LT(factors.lowest, 0.85f);
    EXPECT_GT(factors.highest, 0.95f);
}

// Frames in which some rays pass the far limit.
const Frame framesWithFarRays[] = {
    {"Path2", 34200, 1, 34.2f, 64, 36},
    {"Path3AtItsBound", 36500, 1, 36.5f, 64, 36},
    {"Path4SecondEntry", 53000, 2, 57.0f, 64, 36},
    {"Path4TriangularJewels", 62000, 2, 66.0f, 64, 36},
};

using FarLimitTest = LatticeRenderTest;

// Without the final test of the march, the last sample would be shaded and
// fogged to a dim grey of about 30 levels, not black.
TEST_P(FarLimitTest, RaysPastTheFarLimitStayBlack) {
    const Frame& f = GetParam();
    const std::vector<Rgba> pixels = render(f);
    int misses = 0;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const lattice::Pixel want = lattice::pixel(f.seconds, x, y, f.width, f.height);
            if (want.march.id != -1.0f || !stable(f, x, y, want)) {
                continue;
            }
            ++misses;
            const Rgba& got = pixels[static_cast<std::size_t>(y * f.width + x)];
            EXPECT_EQ(got.r + got.g + got.b, 0) << describe(x, y, got, want);
            EXPECT_EQ(got.a, 255);
        }
    }
    ASSERT_GT(misses, 0) << "the frame shows no ray past the far limit";
}

std::string frameName(const ::testing::TestParamInfo<Frame>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Frames, LatticeRenderTest, ::testing::ValuesIn(frames), frameName);
INSTANTIATE_TEST_SUITE_P(Frames, FarLimitTest, ::testing::ValuesIn(framesWithFarRays), frameName);

}  // namespace
