// The red channel against the CPU model of the march, at every pixel whose
// level rounding cannot decide (see steadyRed).
#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "SteadyPixel.h"
#include "Timeline.h"
#include "TunnelFixture.h"

namespace {

// What a case's compared pixels must include for it to show its point.
enum class Needs {
    anything,
    refractedCrossing,  // entered glass, left it again and bent on the way
    startInGlass,       // the camera sits inside a prism
};

struct MarchCase {
    const char* name;
    std::uint32_t ms;
    Needs needs;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const MarchCase& value, std::ostream* out) {
    *out << value.name;
}

class MarchTest : public TunnelFixture, public ::testing::WithParamInterface<MarchCase> {};

TEST_P(MarchTest, RedMatchesTheModelWhereRoundingCannotDecide) {
    const MarchCase& param = GetParam();
    const float t = static_cast<float>(param.ms / 1000.0);
    const std::vector<std::uint8_t> pixels = frame(param.ms);

    int compared = 0;
    int covered = 0;
    int wrong = 0;
    std::ostringstream report;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::optional<tunnel::ExpectedRed> expected =
                tunnel::steadyRed(x, y, width, height, t);
            if (!expected) {
                continue;
            }
            ++compared;
            const tunnel::RayLog& log = expected->log;
            switch (param.needs) {
                case Needs::anything:
                    ++covered;
                    break;
                case Needs::refractedCrossing:
                    covered += log.entries > 0 && log.exits > 0 && log.refractions > 0;
                    break;
                case Needs::startInGlass:
                    covered += log.startsInGlass;
                    break;
            }
            const int got = channel(pixels, x, y, 0);
            if (std::abs(got - expected->level) > 2) {
                if (++wrong <= 5) {
                    report << " (" << x << "," << y << "): " << got << " not "
                           << int{expected->level} << ";";
                }
            }
        }
    }
    // Too few steady pixels would make the comparison hollow.
    ASSERT_GE(compared, width * height / 8);
    ASSERT_GT(covered, 10);
    EXPECT_EQ(wrong, 0) << wrong << " of " << compared << " pixels differ:" << report.str();
}

INSTANTIATE_TEST_SUITE_P(Times, MarchTest,
                         ::testing::Values(
                             // First sway window, scanlines still clamping some rows to black.
                             MarchCase{"ScanlinesClampAt1_5s", 1500, Needs::anything},
                             MarchCase{"TriangularPrismsAt3s", 3000, Needs::refractedCrossing},
                             MarchCase{"FirstSwayAt5s", 5000, Needs::refractedCrossing},
                             MarchCase{"FirstSwayFallingAt14_2s", 14200, Needs::anything},
                             // The view swing starts here from angle 0.
                             MarchCase{"ViewSwingStartsAt14_5s", 14500, Needs::refractedCrossing},
                             MarchCase{"ViewSwingAt17s", 17000, Needs::refractedCrossing},
                             MarchCase{"CameraInsideGlassAt18_38s", 18380, Needs::startInGlass},
                             MarchCase{"NoSwayAt25s", 25000, Needs::refractedCrossing},
                             // Both ends of the sway-free stretch and the exact 64 s gap.
                             MarchCase{"NoSwayAtExactly46s", 46000, Needs::refractedCrossing},
                             MarchCase{"SecondRowStart", timeline::rows[2].startMs,
                                       Needs::anything},
                             MarchCase{"SecondSwayAt50s", 50000, Needs::refractedCrossing},
                             MarchCase{"NoSwayAtExactly64s", 64000, Needs::anything},
                             MarchCase{"ThirdRowStart", timeline::rows[4].startMs, Needs::anything},
                             MarchCase{"ThirdSwayAt70s", 70000, Needs::anything},
                             MarchCase{"FadingOutAt76_5s", 76500, Needs::anything}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
