// The shipped fragment stages must draw the pictures of the plain
// transcriptions: at each of the scene's looks (timeline::scenes), at most 0.1 % of the pixels may
// differ by more than 2 levels in any channel (rays grazing a surface, where
// float rounding decides either way).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "GlTest.h"
#include "StageSources.h"
#include "Timeline.h"
#include "render/ShaderProgram.h"
#include "scenes/SceneStage.h"

namespace {

// A quarter of the demo's 1280x720, to keep the test quick.
constexpr int width = 640;
constexpr int height = 360;
constexpr int tolerance = 2;
constexpr double allowedShare = 0.001;

struct Case {
    const char* scene;
    const char* baseline;
    std::string shipped;
    float seconds;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.scene << " at " << c.seconds << " s";
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Baseline& baseline : baselines) {
        const timeline::Scene& scene = timeline::scene(baseline.scene);
        for (const float t : scene.looks) {
            all.push_back({scene.id, baseline.source, sceneStage(scene).value(), t});
        }
    }
    return all;
}

// "tunnel_76_5s": test names allow no point.
std::string caseName(const testing::TestParamInfo<Case>& info) {
    char seconds[16];
    std::snprintf(seconds, sizeof seconds, "%.1f", info.param.seconds);
    std::string name = std::string(info.param.scene) + "_" + seconds + "s";
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

class StageEquivalence : public GlTest<width, height>, public testing::WithParamInterface<Case> {
protected:
    std::vector<std::uint8_t> render(const char* source, float seconds) {
        ShaderProgram program;
        std::string error;
        EXPECT_TRUE(buildSceneProgram(program, source, GetParam().scene, error)) << error;
        gl().renderer().drawPass(program, seconds);
        return gl().readPixels();
    }
};

int largestChannelDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                             std::size_t pixel) {
    int largest = 0;
    for (std::size_t c = 0; c < 4; ++c) {
        largest = std::max(largest, std::abs(a[4 * pixel + c] - b[4 * pixel + c]));
    }
    return largest;
}

TEST_P(StageEquivalence, DrawsThePictureOfThePlainTranscription) {
    const Case& c = GetParam();
    const std::vector<std::uint8_t> baseline = render(c.baseline, c.seconds);
    const std::vector<std::uint8_t> shipped = render(c.shipped.c_str(), c.seconds);
    ASSERT_EQ(baseline.size(), shipped.size());

    const std::size_t pixels = baseline.size() / 4;
    std::size_t differing = 0;
    std::size_t lit = 0;
    int worst = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const int difference = largestChannelDifference(baseline, shipped, i);
        worst = std::max(worst, difference);
        differing += difference > tolerance ? 1 : 0;
        lit += baseline[4 * i] > 8 ? 1 : 0;
    }
    RecordProperty("differing_pixels", static_cast<int>(differing));
    RecordProperty("largest_difference", worst);
    // Two black frames would agree trivially; every chosen time shows the scene.
    EXPECT_GT(lit, pixels / 20) << "the baseline frame is almost black";
    EXPECT_LE(differing, static_cast<std::size_t>(allowedShare * pixels))
        << differing << " of " << pixels << " pixels differ by more than " << tolerance
        << " levels (largest " << worst << ")";
}

INSTANTIATE_TEST_SUITE_P(BenchmarkTimes, StageEquivalence, testing::ValuesIn(cases()), caseName);

}  // namespace
