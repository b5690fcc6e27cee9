#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverTest.h"
#include "app/Demo.h"
#include "app/FrameCap.h"
#include "render/Part.h"
#include "render/Renderer.h"

namespace {

TEST(FrameCapTest, FramesBeginAtMostTheRateApartOnAverageAndALateOneIsNotMadeUp) {
    struct Step {
        double endedAt;
        double wait;
    };
    // Ten a second from 0: quick frames wait out their tenth; the third
    // began 10 ms late, as a wait may end, and waits that much less; the
    // fourth is late and starts the count afresh.
    const Step steps[] = {
        {0.02, 0.08}, {0.13, 0.07}, {0.23, 0.07}, {0.45, 0.0}, {0.46, 0.09}, {0.551, 0.099},
    };
    FrameCap cap;
    cap.start(0.0);
    for (const Step& step : steps) {
        EXPECT_NEAR(cap.secondsToWait(step.endedAt, 10.0), step.wait, 1e-9) << step.endedAt;
    }
}

TEST(FrameCapTest, TheRateIsTheAskedOneButNeverAboveTheDisplaysOrSixtyWhereNoneIsKnown) {
    struct Case {
        int targetFps;
        int refreshRate;
        double capped;
    };
    const Case cases[] = {{30, 0, 30}, {240, 0, 60},        {240, 144, 144},       {30, 144, 30},
                          {5, 60, 5},  {noFrameCap, 0, 60}, {noFrameCap, 144, 144}};
    for (const Case& c : cases) {
        EXPECT_EQ(cappedFrameRate(c.targetFps, c.refreshRate), c.capped)
            << c.targetFps << " at " << c.refreshRate;
    }
}

// Notes each frame's time and the scale it was drawn at.
class ScaleNotingPart : public Part {
public:
    bool init() override {
        initialized = true;
        return true;
    }
    void render(std::uint32_t ms, Renderer& renderer) override {
        times.push_back(ms);
        scales.push_back(renderer.plan.scale);
    }
    std::vector<std::uint32_t> times;
    std::vector<float> scales;
};

class CappedLoopTest : public DriverTest {};

TEST_F(CappedLoopTest, AQuickFrameWaitsOutItsShareAndTheWaitIsNoDrawingTime) {
    // 10 ms of drawing a frame, 30 asked a second; the waits pass on the clock.
    stepClock(10);
    fake::windowState().waitsPass = true;
    Settings settings;
    settings.capAtTargetFps = true;
    ScaleNotingPart part;
    Demo demo(settings);
    demo.addEntry(&part, 0, 200);
    EXPECT_TRUE(demo.run());

    EXPECT_EQ(part.times, (std::vector<std::uint32_t>{0, 33, 67, 100, 133, 167}));
    // Counted as 33 ms, every frame would be over its budget and drawn smaller.
    for (const float scale : part.scales) {
        EXPECT_EQ(scale, 1.0f);
    }
}

TEST_F(CappedLoopTest, TheDisplaysRateCapsARateAskedAboveIt) {
    stepClock(1);
    fake::windowState().waitsPass = true;
    fake::windowState().refreshRate = 50;
    Settings settings;
    settings.targetFps = 240;
    settings.capAtTargetFps = true;
    ScaleNotingPart part;
    Demo demo(settings);
    demo.addEntry(&part, 0, 100);
    EXPECT_TRUE(demo.run());
    EXPECT_EQ(part.times, (std::vector<std::uint32_t>{0, 20, 40, 60, 80}));
}

TEST_F(CappedLoopTest, WithoutAnAskedRateOnlyTheDisplaysCaps) {
    // auto's 30 is no cap: a 100 Hz display shows every frame drawn in 1 ms.
    stepClock(1);
    fake::windowState().waitsPass = true;
    fake::windowState().refreshRate = 100;
    ScaleNotingPart part;
    Demo demo;
    demo.addEntry(&part, 0, 50);
    EXPECT_TRUE(demo.run());
    EXPECT_EQ(part.times, (std::vector<std::uint32_t>{0, 10, 20, 30, 40}));
}

}  // namespace
