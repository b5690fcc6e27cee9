/*
 * Checks which buffer and frame plan each drawn frame of a part gets, first while playing and then
 * while paused, for windows that do and do not bring up smaller buffers. A BufferPart records, on
 * each render, the buffer size last asked of the fake window along with the renderer's plan. Each
 * case resets the fakes and builds a Demo from its settings with that part. The fake swap hook
 * presses space on the third swap and stops the demo on the fifth, so the first three recorded
 * frames are playing ones and the fourth comes after the pause.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DriverTest.h"
#include "app/Demo.h"
#include "platform/Window.h"
#include "render/Part.h"
#include "render/Renderer.h"

namespace {

// What each drawn frame found: the window's buffer and how the scene was to
// be drawn into it.
struct Drawn {
    int bufferWidth;
    int bufferHeight;
    float scale;
    bool broughtUpByWindow;
    bool intoStill;

    // Exact float comparison of scale is fine here, since the expected scales are copied from the
    // settings.
    bool operator==(const Drawn& other) const {
        return bufferWidth == other.bufferWidth && bufferHeight == other.bufferHeight &&
               scale == other.scale && broughtUpByWindow == other.broughtUpByWindow &&
               intoStill == other.intoStill;
    }
};

class BufferPart : public Part {
public:
    void render(std::uint32_t, Renderer& renderer) override {
        // Reads the plan the renderer holds while this part draws, and the buffer size from the
        // fake state that drawInto writes.
        const FramePlan& plan = renderer.plan;
        drawn.push_back({fake::windowState().bufferWidth, fake::windowState().bufferHeight,
                         plan.scale, plan.broughtUpByWindow, plan.intoStill});
    }

    // One entry per render call, in order.
    std::vector<Drawn> drawn;
};

using WindowBufferTest = DriverTest;

struct Case {
    const char* what;
    bool windowBringsUp;
    float scale;
    bool timeBar;
    // Playing, then paused.
    Drawn playing;
    Drawn paused;
};

TEST_F(WindowBufferTest, PlayingAWindowThatBringsUpGetsTheReducedPicturePausedTheWholeOne) {
    // In the first case the playing buffer is 640x360, the 1280x720 framebuffer at scale 0.5; when
    // paused, the whole 1280x720 is drawn into the still. For the native window drawInto refuses,
    // so the buffer size stays at the 0x0 that reset gives.
    const Case cases[] = {
        {"a page's canvas",
         true,
         0.5f,
         false,
         {640, 360, 0.5f, true, false},
         {1280, 720, 0.5f, false, true}},
        {"at full scale",
         true,
         1.0f,
         false,
         {1280, 720, 1.0f, false, false},
         {1280, 720, 1.0f, false, true}},
        // The bar is drawn over the picture at the window's size.
        {"with the time bar",
         true,
         0.5f,
         true,
         {1280, 720, 0.5f, false, false},
         {1280, 720, 0.5f, false, true}},
        {"a native window",
         false,
         0.5f,
         false,
         {0, 0, 0.5f, false, false},
         {0, 0, 0.5f, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets every fake so that bringsUp, the buffer size and onSwap from the previous case do
        // not carry over.
        fake::reset();
        stepClock(10);
        fake::windowState().bringsUp = c.windowBringsUp;
        Settings settings;
        settings.fixedScale = c.scale;
        settings.timeBar = c.timeBar;
        BufferPart part;
        Demo demo(settings);
        demo.addEntry(&part, 0, 100);
        int swaps = 0;
        // Runs inside each swap, where input is delivered; it captures demo and swaps by
        // reference, and both live until run returns.
        fake::windowState().onSwap = [&] {
            if (++swaps == 3) {
                press(window::keySpace);
            } else if (swaps == 5) {
                demo.stop();
            }
        };
        demo.run();
        // ASSERT ends this case before any indexing if fewer than four frames were drawn.
        ASSERT_GE(part.drawn.size(), 4u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(part.drawn[i], c.playing) << "frame " << i;
        }
        EXPECT_EQ(part.drawn[3], c.paused);
    }
}

}  // namespace
