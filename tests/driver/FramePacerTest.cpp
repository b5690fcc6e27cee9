/*
 * Tests FramePacer. For each frame, next takes the scene's part, a paused flag and a PictureKey,
 * and returns a FrameStep that says whether to draw, at what scale and which rows go into the
 * still. frameDone then reports the seconds that frame took. The helpers pair every next with a
 * frameDone. While playing, a fixed scale never moves, an adaptive scale is remembered per part,
 * and the first and lowest scales depend on the window's pixel count. While paused, one frame is
 * drawn into the still at the playing scale, then exact row bands follow, then idle frames. Any
 * change of key restarts this.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "RecordingPart.h"
#include "app/FramePacer.h"

namespace {

// A frame budget of 1/30 s, about 33.3 ms.
constexpr double budget = 1.0 / 30.0;
// Only their addresses are passed, to tell the two scenes apart.
const RecordingPart tunnelPart("T");
const RecordingPart latticePart("L");
const Part* const tunnel = &tunnelPart;
const Part* const lattice = &latticePart;

// The fields are ms, a 0, the seek count, width 1280 and height.
PictureKey picture(std::uint32_t ms, std::uint32_t seeks = 0, int height = 720) {
    return {ms, 0, seeks, 1280, height};
}

// Steps while playing, each frame taking what `seconds` says for its scale.
template <typename Cost>
std::vector<float> playFrames(FramePacer& pacer, const Part* part, int frames, Cost seconds) {
    std::vector<float> scales;
    for (int i = 0; i < frames; ++i) {
        const FrameStep step = pacer.next(part, false, picture(static_cast<std::uint32_t>(i)));
        EXPECT_TRUE(step.drawScene);
        EXPECT_FALSE(step.plan.intoStill || step.showStill || step.idle);
        scales.push_back(step.plan.scale);
        // The cost depends on the scale chosen, so an adaptive pacer can find the scale at which a
        // frame fits the budget.
        pacer.frameDone(seconds(step.plan.scale));
    }
    return scales;
}

TEST(FramePacerTest, AFixedScaleHoldsWhateverTheFramesTake) {
    for (const float fixed : {1.0f, 0.5f, 0.1f}) {
        FramePacer pacer(fixed, budget);
        // Every frame takes 1 s, thirty times the budget, yet the scale does not move.
        const std::vector<float> scales = playFrames(pacer, tunnel, 50, [](float) { return 1.0; });
        EXPECT_EQ(scales, std::vector<float>(50, fixed));
    }
}

TEST(FramePacerTest, EachSceneKeepsTheScaleChosenForIt) {
    FramePacer pacer(std::nullopt, budget);
    // The tunnel cannot keep up at full size; the lattice can.
    playFrames(pacer, tunnel, 30, [](float s) { return 0.33 * s * s; });
    const float tunnelScale = pacer.next(tunnel, false, picture(0)).plan.scale;
    pacer.frameDone(0.02);
    EXPECT_LT(tunnelScale, 0.5f);
    // ::lattice names the global pointer, which the local vector shadows.
    const std::vector<float> lattice = playFrames(pacer, ::lattice, 30, [](float) { return 0.01; });
    EXPECT_EQ(lattice, std::vector<float>(30, 1.0f));
    EXPECT_NEAR(pacer.next(tunnel, false, picture(0)).plan.scale, tunnelScale, 0.01);
}

TEST(FramePacerTest, AWindowOfMorePixelsThanFullHdStartsAtAScaleThatDrawsAsMany) {
    struct Case {
        int width;
        int height;
        float firstScale;
    };
    // The start scale keeps the pixels at 1920x1080's. 3840x2160 has four times as many, so 0.5
    // squared gives 0.25 of them. 16384x16384 gives sqrt(2073600 / 268435456) ≈ 0.0879.
    const Case cases[] = {{1280, 720, 1.0f},
                          {1920, 1080, 1.0f},
                          {3840, 2160, 0.5f},
                          {7680, 4320, 0.25f},
                          {16384, 16384, 0.0878906f}};
    for (const Case& c : cases) {
        FramePacer pacer(std::nullopt, budget);
        const PictureKey first{0, 0, 0, c.width, c.height};
        EXPECT_FLOAT_EQ(pacer.next(tunnel, false, first).plan.scale, c.firstScale)
            << c.width << "x" << c.height;
        // A fixed scale is what was asked for, at any size.
        FramePacer fixed(1.0f, budget);
        EXPECT_EQ(fixed.next(tunnel, false, first).plan.scale, 1.0f);
    }
}

TEST(FramePacerTest, AtItsFloorALargerWindowDrawsNoMorePixelsThan1280x720) {
    // Frames that never keep up: the scale goes to its floor. A phone's
    // screen of three times the pixels must not then cost three times as much.
    struct Case {
        int width;
        int height;
        double floor;
    };
    const double pixels720 = 1280.0 * 720.0;
    // Up to 1280x720 the floor is ScaleController::floor. Above that it shrinks by the square root
    // of the pixel ratio, so the pixels drawn stay those of 720p at the floor.
    const Case cases[] = {
        {640, 360, ScaleController::floor},
        {1280, 720, ScaleController::floor},
        {1920, 1080, ScaleController::floor * std::sqrt(pixels720 / 1920 / 1080)},
        {1170, 2532, ScaleController::floor * std::sqrt(pixels720 / 1170 / 2532)}};
    for (const Case& c : cases) {
        FramePacer pacer(std::nullopt, budget);
        float scale = 1.0f;
        for (int i = 0; i < 100; ++i) {
            scale =
                pacer.next(tunnel, false, {static_cast<std::uint32_t>(i), 0, 0, c.width, c.height})
                    .plan.scale;
            // One second a frame is far over budget, so 100 frames drive the scale to its floor.
            pacer.frameDone(1.0);
        }
        EXPECT_NEAR(scale, c.floor, 1e-6) << c.width << "x" << c.height;
    }
}

// Paused: the picture as it played into the still, then exact bands of rows
// until the whole height is exact, then nothing but showing the still.
std::vector<FrameStep> pause(FramePacer& pacer, const PictureKey& key, int frames,
                             double secondsPerRow) {
    std::vector<FrameStep> steps;
    for (int i = 0; i < frames; ++i) {
        steps.push_back(pacer.next(tunnel, true, key));
        const FramePlan& plan = steps.back().plan;
        const int rows = plan.rowsEnd - plan.rowsBegin;
        // A drawn frame costs 1 ms plus its rows. A frame that draws nothing reports 0.25 s.
        pacer.frameDone(steps.back().drawScene ? 0.001 + rows * secondsPerRow : 0.25);
    }
    return steps;
}

void expectRefinement(const std::vector<FrameStep>& steps, float scale, int height) {
    ASSERT_FALSE(steps.empty());
    EXPECT_TRUE(steps[0].drawScene);
    EXPECT_EQ(steps[0].plan.scale, scale);
    EXPECT_TRUE(steps[0].plan.intoStill);
    EXPECT_EQ(steps[0].plan.rowsEnd, 0);
    int covered = 0;
    std::size_t i = 1;
    for (; i < steps.size() && steps[i].drawScene; ++i) {
        EXPECT_TRUE(steps[i].plan.intoStill);
        EXPECT_EQ(steps[i].plan.rowsBegin, covered) << "step " << i;
        EXPECT_GT(steps[i].plan.rowsEnd, covered) << "step " << i;
        covered = steps[i].plan.rowsEnd;
    }
    // At scale 1 the first frame is already exact, so no bands follow.
    EXPECT_EQ(covered, scale >= 1.0f ? 0 : height) << "the rows cover the picture once";
    ASSERT_LT(i, steps.size()) << "the refinement ends";
    for (; i < steps.size(); ++i) {
        EXPECT_FALSE(steps[i].drawScene);
        EXPECT_TRUE(steps[i].idle);
    }
    for (const FrameStep& step : steps) {
        EXPECT_TRUE(step.showStill);
    }
}

TEST(FramePacerTest, PausedThePictureIsRefinedToExactInBandsThenLeftAlone) {
    FramePacer pacer(0.25f, budget);
    // A full-size frame takes 0.6 s here: each band should take about a frame.
    const std::vector<FrameStep> steps = pause(pacer, picture(5000), 60, 0.6 / 720);
    expectRefinement(steps, 0.25f, 720);
    int bands = 0;
    for (const FrameStep& step : steps) {
        if (step.plan.rowsEnd > step.plan.rowsBegin) {
            ++bands;
            EXPECT_LE((step.plan.rowsEnd - step.plan.rowsBegin) * 0.6 / 720, 1.5 * budget);
        }
    }
    EXPECT_GE(bands, 15) << "bands sized to the frame budget";
}

TEST(FramePacerTest, PausedAtFullScaleTheStillIsExactAtOnce) {
    FramePacer pacer(1.0f, budget);
    expectRefinement(pause(pacer, picture(5000), 5, 0.01 / 720), 1.0f, 720);
}

TEST(FramePacerTest, AChangeWhilePausedStartsTheRefinementOver) {
    struct Change {
        const char* what;
        PictureKey after;
    };
    for (const Change& change :
         {Change{"a seek", picture(9000, 1)}, Change{"a seek to the same time", picture(5000, 1)},
          Change{"a resize", picture(5000, 0, 480)}}) {
        SCOPED_TRACE(change.what);
        FramePacer pacer(0.5f, budget);
        // About 19 frames finish a 720-row refinement, so 40 frames end idle before the change.
        pause(pacer, picture(5000), 40, 0.6 / 720);
        expectRefinement(pause(pacer, change.after, 60, 0.6 / 720), 0.5f, change.after.height);
    }
}

TEST(FramePacerTest, ResumingPlaysAtTheScaleAgain) {
    FramePacer pacer(0.5f, budget);
    pause(pacer, picture(5000), 40, 0.6 / 720);
    // The same key, no longer paused, is drawn live at 0.5 with no still.
    const FrameStep step = pacer.next(tunnel, false, picture(5000));
    EXPECT_TRUE(step.drawScene);
    EXPECT_EQ(step.plan.scale, 0.5f);
    EXPECT_FALSE(step.plan.intoStill || step.showStill || step.idle);
}

}  // namespace
