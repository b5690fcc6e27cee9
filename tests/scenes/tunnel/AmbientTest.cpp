// Green and blue carry only the ambient term through scanlines, vignette,
// fades and gain: they follow from t and the pixel position, without a march.
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>

#include "SteadyPixel.h"
#include "Timeline.h"
#include "TunnelFixture.h"
#include "TunnelModel.h"

namespace {

struct AmbientCase {
    const char* name;
    std::uint32_t ms;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const AmbientCase& value, std::ostream* out) {
    *out << value.name;
}

class AmbientTest : public TunnelFixture, public ::testing::WithParamInterface<AmbientCase> {
protected:
    // Counts the colour channels above black; alpha is always opaque.
    static int litChannels(const std::vector<std::uint8_t>& pixels) {
        int lit = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    lit += channel(pixels, x, y, c) != 0;
                }
                EXPECT_EQ(channel(pixels, x, y, 3), 255);
            }
        }
        return lit;
    }
};

TEST_P(AmbientTest, GreenAndBlueFollowTheClosedForm) {
    const std::uint32_t ms = GetParam().ms;
    const float t = static_cast<float>(ms / 1000.0);
    const std::vector<std::uint8_t> pixels = frame(ms);
    const tunnel::Vec2<float> resolution{width, height};
    const tunnel::Vec3<float> noSpec{0, 0, 0};
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto uv = tunnel::viewUv(tunnel::Vec2<float>{x + 0.5f, y + 0.5f}, resolution);
            const tunnel::Vec3<float> expected = tunnel::finalColour(0.0f, noSpec, uv, t);
            for (const auto& [c, value] : {std::pair{1, expected.y}, std::pair{2, expected.z}}) {
                const int got = channel(pixels, x, y, c);
                const int want = tunnel::toLevel(value);
                if (std::abs(got - want) > 1) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": " << got
                                  << ", expected " << want;
                    ++wrong;
                }
            }
            if (wrong > 5) {
                return;
            }
        }
    }
}

// Across the fade-in, the scanline weight's ramp, the middle and the fade-out.
INSTANTIATE_TEST_SUITE_P(Times, AmbientTest,
                         ::testing::Values(AmbientCase{"At0_5s", 500}, AmbientCase{"At1s", 1000},
                                           AmbientCase{"At1_2s", 1200}, AmbientCase{"At1_5s", 1500},
                                           AmbientCase{"At1_9s", 1900}, AmbientCase{"At20s", 20000},
                                           AmbientCase{"At76_5s", 76500},
                                           AmbientCase{"At77s", 77000},
                                           AmbientCase{"At80s", 80000}),
                         [](const auto& info) { return std::string(info.param.name); });

using DarkFrameTest = AmbientTest;

// Until the fade-in starts and from the end of the fade-out on every channel is
// black, the scene's red included: the shader's own fade times are the timeline's.
TEST_P(DarkFrameTest, IsBlackInEveryChannel) {
    EXPECT_EQ(litChannels(frame(GetParam().ms)), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Times, DarkFrameTest,
    ::testing::Values(AmbientCase{"AtTheStart", 0},
                      AmbientCase{"BeforeTheFadeIn", timeline::tunnelFadeIn.startMs / 2},
                      AmbientCase{"AsTheFadeInStarts", timeline::tunnelFadeIn.startMs},
                      AmbientCase{"AsTheFadeOutEnds", timeline::tunnelFadeOut.endMs},
                      AmbientCase{"AfterTheFadeOut", timeline::tunnelFadeOut.endMs + 13000}),
    [](const auto& info) { return std::string(info.param.name); });

using LitFrameTest = AmbientTest;

// A few milliseconds inside either fade the picture shows.
TEST_P(LitFrameTest, ShowsThePicture) {
    EXPECT_GT(litChannels(frame(GetParam().ms)), width * height / 4);
}

INSTANTIATE_TEST_SUITE_P(
    Times, LitFrameTest,
    ::testing::Values(AmbientCase{"JustAfterTheFadeInStarts", timeline::tunnelFadeIn.startMs + 50},
                      AmbientCase{"JustBeforeTheFadeOutEnds", timeline::tunnelFadeOut.endMs - 50}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
