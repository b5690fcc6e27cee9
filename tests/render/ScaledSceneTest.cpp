#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GlTest.h"
#include "Psnr.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "scenes/ScenePart.h"

// The scenes drawn through the frame plans the loop chooses from: exactly, at
// a reduced size brought up to the window, and refined into the still.
namespace {

using Pixels = std::vector<std::uint8_t>;

struct Shot {
    const char* name;
    bool tunnel;
    std::uint32_t ms;
    // What the reduced frame must at least reach at scale 0.5 (the benchmark's
    // figures at 1280x720 are higher: there the scene has more pixels per detail).
    double leastPsnr;
    // How near, at least, the picture a window brings up stays to the one
    // the bring-up passes make of the same samples.
    double leastAgreement;
};

class ScaledSceneTest : public GlTest<320, 180>, public ::testing::WithParamInterface<Shot> {
public:
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        if (hasContext()) {
            // Also as a page's canvas draws them.
            gl().renderer().windowBringsUp = true;
            tunnel = std::make_unique<ScenePart>(timeline::scene("tunnel"), true);
            lattice = std::make_unique<ScenePart>(timeline::scene("lattice"), true);
            built = tunnel->init() && lattice->init();
            lattice->enter(0);
        }
    }
    static void TearDownTestSuite() {
        lattice.reset();
        tunnel.reset();
        GlTest::TearDownTestSuite();
    }

protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(built) << tunnel->initError << lattice->initError;
        drawOn(gl().target());
    }

    // Binds the target, makes it the window's size and reads from it.
    void drawOn(OffscreenTarget& target) {
        target.bind();
        gl().renderer().resolution = {static_cast<float>(target.width()),
                                      static_cast<float>(target.height()), 0, 0};
        reading = &target;
    }

    Pixels draw(const FramePlan& plan) {
        gl().renderer().plan = plan;
        Part* part = GetParam().tunnel ? static_cast<Part*>(tunnel.get()) : lattice.get();
        part->render(GetParam().ms, gl().renderer());
        return reading->readPixels();
    }

    Pixels exactPass() {
        const Shot& shot = GetParam();
        ShaderProgram& program = shot.tunnel ? tunnel->program : lattice->program;
        gl().renderer().drawPass(program, secondsFromMs(shot.ms));
        return reading->readPixels();
    }

    OffscreenTarget* reading = nullptr;

    static inline std::unique_ptr<ScenePart> tunnel;
    static inline std::unique_ptr<ScenePart> lattice;
    static inline bool built = false;
};

TEST_P(ScaledSceneTest, AtFullScaleTheSceneDrawsItsExactPass) {
    EXPECT_EQ(draw(FramePlan{1.0f}), exactPass());
}

TEST_P(ScaledSceneTest, AReducedFrameStaysCloseToTheExactOne) {
    const Pixels exact = exactPass();
    double previous = INFINITY;
    for (const float scale : {0.5f, 0.25f}) {
        const double closeness = psnr(draw(FramePlan{scale}), exact);
        EXPECT_GE(closeness, GetParam().leastPsnr - (scale < 0.5f ? 3.0 : 0.0)) << scale;
        EXPECT_LE(closeness, previous) << "a smaller scale is no closer";
        previous = closeness;
    }
}

TEST_P(ScaledSceneTest, TheStillRefinedRowByRowIsTheExactFrame) {
    const Pixels exact = exactPass();
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The picture as it played, then bands of uneven height.
    draw(FramePlan{0.25f, true});
    EXPECT_EQ(reading->readPixels()[0], 255) << "drawing into the still leaves the target alone";
    for (const auto& [begin, end] : {std::pair{0, 7}, std::pair{7, 100}, std::pair{100, height}}) {
        draw(FramePlan{0.25f, true, begin, end});
    }
    gl().renderer().showStill();
    EXPECT_EQ(reading->readPixels(), exact);
}

// Paused after playing at full scale: the scene drew into the window before.
TEST_P(ScaledSceneTest, TheStillIsUprightAfterTheSceneDrewIntoTheWindow) {
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        const Pixels played = draw(FramePlan{scale});
        // A fresh part, whose programs first draw into the (hidden) window.
        ScenePart freshTunnel(timeline::scene("tunnel"));
        ScenePart freshLattice(timeline::scene("lattice"));
        Part& fresh = GetParam().tunnel ? static_cast<Part&>(freshTunnel) : freshLattice;
        ASSERT_TRUE(fresh.init());
        fresh.enter(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl().renderer().plan = FramePlan{scale};
        fresh.render(GetParam().ms, gl().renderer());
        glBindFramebuffer(GL_FRAMEBUFFER, gl().target().framebuffer());
        gl().renderer().plan = FramePlan{scale, true};
        fresh.render(GetParam().ms, gl().renderer());
        gl().renderer().showStill();
        EXPECT_EQ(reading->readPixels(), played);
    }
}

// A page's canvas, playing: its buffer is the reduced picture's size, and
// the compositor stretches it over the window. The scene and its finishing
// terms are drawn in one pass there, and must stand where the window's do.
TEST_P(ScaledSceneTest, AReducedFrameFinishedForTheWindowToBringUpStaysCloseToTheExactOne) {
    const Pixels exact = exactPass();
    const Pixels twoPassesPicture = draw(FramePlan{0.5f});
    const double twoPasses = psnr(twoPassesPicture, exact);
    OffscreenTarget buffer(width / 2, height / 2);
    drawOn(buffer);
    // The window's size, not the buffer's: the scene is framed by it.
    gl().renderer().resolution = {static_cast<float>(width), static_cast<float>(height), 0, 0};
    draw(FramePlan{0.5f, false, 0, 0, true});
    // As the compositor does: a linear stretch over the window.
    gl().target().bind();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, buffer.framebuffer());
    glBlitFramebuffer(0, 0, width / 2, height / 2, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    const Pixels stretchedPicture = gl().target().readPixels();
    const double stretched = psnr(stretchedPicture, exact);
    // Linear, and finished at the reduced size: a little further off than
    // the cubic passes (measured 0.5 dB closer to 4.6 dB further).
    EXPECT_GE(stretched, twoPasses - 5.5) << "the two passes reach " << twoPasses << " dB";
    // Both bring up the same samples: misplaced finishing terms (measured 1.5
    // to 12 dB less) or a flip part them.
    EXPECT_GE(psnr(stretchedPicture, twoPassesPicture), GetParam().leastAgreement);
}

TEST_P(ScaledSceneTest, AResizeWhileReducedDrawsAtTheNewSize) {
    draw(FramePlan{0.5f});
    draw(FramePlan{1.0f, true});
    OffscreenTarget resized(200, 150);
    drawOn(resized);
    const Pixels exact = exactPass();
    EXPECT_GE(psnr(draw(FramePlan{0.5f}), exact), GetParam().leastPsnr - 3.0);
    draw(FramePlan{1.0f, true});
    gl().renderer().showStill();
    EXPECT_EQ(resized.readPixels(), exact) << "the still follows the new size";
}

INSTANTIATE_TEST_SUITE_P(Shots, ScaledSceneTest,
                         ::testing::Values(Shot{"Tunnel12s", true, 12000, 33.0, 31.0},
                                           Shot{"Tunnel70s", true, 70000, 31.0, 40.0},
                                           Shot{"Lattice28s", false, 28000, 22.5, 33.0},
                                           Shot{"Lattice42s", false, 42000, 23.5, 31.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
