#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "app/ScaleController.h"

namespace {

constexpr double budget = 1.0 / 30.0;

// A machine on which a frame at scale s takes fixed + scene * s^2 seconds,
// times a factor for load that varies from frame to frame.
struct Machine {
    double fixed;
    double scene;

    double frameSeconds(double scale, double load = 1.0) const {
        return (fixed + scene * scale * scale) * load;
    }
};

// The scales chosen over a run, the first one being the starting scale.
std::vector<double> play(ScaleController& controller, const Machine& machine, int frames,
                         const std::vector<double>& loads = {}) {
    std::vector<double> scales{controller.scale()};
    for (int i = 0; i < frames; ++i) {
        const double load = loads.empty() ? 1.0 : loads[static_cast<std::size_t>(i) % loads.size()];
        scales.push_back(controller.next(machine.frameSeconds(controller.scale(), load)));
    }
    return scales;
}

TEST(ScaleControllerTest, AMachineThatKeepsUpStaysAtFullScale) {
    for (const double share : {0.1, 0.5, 0.9, 0.99}) {
        SCOPED_TRACE(share);
        ScaleController controller(budget, 1.0);
        const std::vector<double> scales = play(controller, {0.0, share * budget}, 300);
        EXPECT_TRUE(std::all_of(scales.begin(), scales.end(), [](double s) { return s == 1.0; }));
    }
}

struct SlowMachineCase {
    const char* what;
    Machine machine;
};

class SlowMachineTest : public ::testing::TestWithParam<SlowMachineCase> {};

TEST_P(SlowMachineTest, SettlesWithinTheBudgetWithoutLeavingTheRange) {
    const Machine& machine = GetParam().machine;
    ScaleController controller(budget, 1.0);
    const std::vector<double> scales = play(controller, machine, 600);
    for (const double scale : scales) {
        EXPECT_GE(scale, ScaleController::floor);
        EXPECT_LE(scale, 1.0);
    }
    const double settled = scales.back();
    if (machine.frameSeconds(ScaleController::floor) > budget) {
        EXPECT_EQ(settled, ScaleController::floor) << "a hopeless machine draws at the floor";
    } else {
        EXPECT_LE(machine.frameSeconds(settled), budget);
        // Not needlessly small: near the scale at which a frame takes four
        // fifths of the budget, the share it aims at.
        const double best = std::sqrt((0.8 * budget - machine.fixed) / machine.scene);
        EXPECT_GE(settled, 0.9 * std::min(1.0, best));
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, SlowMachineTest,
                         ::testing::Values(SlowMachineCase{"TunnelHere", {0.006, 0.33}},
                                           SlowMachineCase{"LatticeHere", {0.006, 0.07}},
                                           SlowMachineCase{"BringUpAsCostlyAsTheScene",
                                                           {0.011, 0.047}},
                                           SlowMachineCase{"JustTooSlow", {0.0, 1.3 * budget}},
                                           SlowMachineCase{"HopelessEvenAtTheFloor", {0.05, 2.0}},
                                           SlowMachineCase{"FixedCostNearTheBudget", {0.025, 0.2}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ScaleControllerTest, ASlowFrameLowersTheScaleAtOnceAndRecoveryIsSlow) {
    const Machine machine{0.002, 0.5 * budget};  // keeps up at full scale
    ScaleController controller(budget, 1.0);
    play(controller, machine, 20);
    ASSERT_EQ(controller.scale(), 1.0);

    // One frame four times as slow (another program took the cores).
    const double lowered = controller.next(4.0 * machine.frameSeconds(1.0));
    EXPECT_LT(lowered, 0.8);
    EXPECT_LE(machine.frameSeconds(lowered) * 4.0, budget * 1.05)
        << "the next frame under the same load fits";

    // Back to normal: the scale climbs by small steps, each after a run of frames.
    const std::vector<double> scales = play(controller, machine, 400);
    int rises = 0;
    std::size_t lastRise = 0;
    for (std::size_t i = 1; i < scales.size(); ++i) {
        ASSERT_GE(scales[i], scales[i - 1]) << "no drop without a slow frame, at frame " << i;
        if (scales[i] > scales[i - 1]) {
            EXPECT_LE(scales[i] / scales[i - 1], 1.1 + 1e-9);
            if (rises > 0) {
                EXPECT_GE(i - lastRise, 8u);
            }
            ++rises;
            lastRise = i;
        }
    }
    EXPECT_GE(rises, 3);
    EXPECT_EQ(scales.back(), 1.0) << "it comes all the way back";
}

TEST(ScaleControllerTest, ANoisySteadyLoadDoesNotMakeItSwing) {
    // The tunnel on this machine, each frame up to a fifth slower or faster.
    const Machine machine{0.006, 0.33};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(0.8, 1.2);
    std::vector<double> loads(997);
    std::generate(loads.begin(), loads.end(), [&] { return noise(random); });

    ScaleController controller(budget, 1.0);
    play(controller, machine, 200, loads);
    const std::vector<double> scales = play(controller, machine, 2000, loads);
    int turns = 0;
    int direction = 0;
    for (std::size_t i = 1; i < scales.size(); ++i) {
        const int step = scales[i] > scales[i - 1] ? 1 : scales[i] < scales[i - 1] ? -1 : 0;
        if (step != 0 && direction != 0 && step != direction) {
            ++turns;
        }
        direction = step != 0 ? step : direction;
    }
    const auto [low, high] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_LE(turns, 4) << "the scale went up and down " << turns << " times";
    EXPECT_LT(*high / *low, 1.25);
}

}  // namespace
