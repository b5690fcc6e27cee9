/*
 * Checks the order in which Demo opens and closes the music, the window, the renderer and the
 * input handler, by comparing the call log kept by fake:: with the expected sequences. The fakes'
 * flags make one step fail at a time. Each failure must leave a StartupFailure whose describe()
 * text names the step, must skip every later step, and must still end with window.terminate. Music
 * is opened first, so required music that fails to load stops startup before any window call.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "DriverTest.h"
#include "app/Demo.h"
#include "render/Renderer.h"

using ConstructionTest = DriverTest;

// The framebuffer is 1024x600 while 1280x720 is asked for, so the resolution check below shows
// that the size came from the window and not from the settings.
TEST_F(ConstructionTest, OpensMusicThenWindowThenRendererThenHandlers) {
    fake::windowState().framebufferWidth = 1024;
    fake::windowState().framebufferHeight = 600;
    fake::audioState().lengthMs = 78000;
    {
        // Scoped so that the Demo is destroyed before the teardown log is compared.
        Demo demo;
        // The window's input goes to this demo.
        EXPECT_TRUE(fake::windowState().handler);
        EXPECT_FALSE(demo.failure());
        const std::vector<std::string> expected = {
            "audio.createSystem",
            "audio.init 1",
            "audio.createSound mavko_boost.mp3",
            "window.init",
            "window.open 1280x720 8880 depth 32 stencil 0 fullscreen",
            "window.loadGl",
            "renderer.create",
            "window.eventHandler",
            "audio.getLength",
        };
        // The renderer is created only after loadGl, the handler is attached only after that, and
        // the music length is read last.
        EXPECT_EQ(fake::log(), expected);
        EXPECT_EQ(fake::windowState().titles, std::vector<std::string>{"VurnTalvek"});
        ASSERT_NE(demo.renderer(), nullptr);
        // The handler was told the real window's size as it was set.
        EXPECT_EQ(demo.renderer()->resolution, (std::array<float, 4>{1024, 600, 0, 0}));
        EXPECT_EQ(demo.musicLengthMs(), 78000u);
        EXPECT_TRUE(demo.hasMusic());
        // Clearing here leaves only the destructor's calls for the teardown comparison.
        fake::log().clear();
    }
    const std::vector<std::string> teardown = {"renderer.delete", "audio.releaseSystem",
                                               "window.terminate"};
    // The audio system is released before the window is terminated, although audio was opened
    // first.
    EXPECT_EQ(fake::log(), teardown);
    EXPECT_FALSE(fake::windowState().handler);
}

// The entry of the log that starts with `prefix`, or an empty text.
std::string logged(const std::string& prefix) {
    for (const std::string& call : fake::log()) {
        // rfind(prefix, 0) can match only at position 0, so this is a starts-with test. The first
        // match wins.
        if (call.rfind(prefix, 0) == 0) {
            return call;
        }
    }
    return {};
}

TEST_F(ConstructionTest, OpensTheWindowOfTheSettingsSizeAsAWindowOrFullScreen) {
    Settings settings;
    settings.width = 800;
    settings.height = 600;
    settings.windowed = true;
    {
        const Demo demo(settings);
        EXPECT_EQ(logged("window.open"), "window.open 800x600 8880 depth 32 stencil 0 windowed");
    }
    // logged returns the first match. Without this reset it would find the windowed line again.
    fake::reset();
    settings.windowed = false;
    // The fullscreen open also fails, so describe() is checked with the settings' 800x600 rather
    // than the default 1280x720.
    fake::windowState().openSucceeds = false;
    const Demo demo(settings);
    EXPECT_EQ(logged("window.open"), "window.open 800x600 8880 depth 32 stencil 0 fullscreen");
    ASSERT_TRUE(demo.failure());
    EXPECT_EQ(describe(*demo.failure(), settings),
              "cannot open the 800x600 OpenGL window (fake failure)");
}

TEST_F(ConstructionTest, MissingMusicLeavesSoundNullAndLengthZero) {
    fake::audioState().soundLoads = false;
    // The audio reports 5000 ms, yet the Demo's length stays 0 when no sound loaded. Missing music
    // alone is no failure.
    fake::audioState().lengthMs = 5000;
    Demo demo;
    EXPECT_FALSE(demo.hasMusic());
    EXPECT_FALSE(demo.failure());
    EXPECT_EQ(demo.musicLengthMs(), 0u);
}

TEST_F(ConstructionTest, MusicThatMustPlayButCannotOpensNoWindow) {
    fake::audioState().soundLoads = false;
    Settings settings;
    // With requireMusic set, the same missing file becomes a failure of kind music.
    settings.requireMusic = true;
    {
        const Demo demo(settings);
        EXPECT_FALSE(demo.hasMusic());
        ASSERT_TRUE(demo.failure());
        EXPECT_EQ(demo.failure()->kind, StartupFailure::Kind::music);
        EXPECT_EQ(describe(*demo.failure(), settings),
                  "cannot play \"mavko_boost.mp3\": no such file");
        EXPECT_FALSE(fake::windowState().handler);
        EXPECT_EQ(demo.renderer(), nullptr);
        // The log stops at createSound: no window.init and no renderer.
        EXPECT_EQ(fake::log(), (std::vector<std::string>{"audio.createSystem", "audio.init 1",
                                                         "audio.createSound mavko_boost.mp3"}));
        fake::log().clear();
    }
    // window.terminate is logged even though window.init never ran.
    EXPECT_EQ(fake::log(), (std::vector<std::string>{"audio.releaseSystem", "window.terminate"}));
}

TEST_F(ConstructionTest, AWindowLargerThanTheGlDrawsIsGivenUp) {
    // Either side above 8192 is refused. 8192x8192 exactly is still drawn.
    fake::rendererState().largestSide = 8192;
    for (const auto& [width, height, refused] :
         {std::tuple{8192, 8192, false}, {8193, 720, true}, {1280, 9000, true}}) {
        // Each iteration's Demo adds its own teardown calls, so the log is cleared per case.
        fake::log().clear();
        fake::windowState().framebufferWidth = width;
        fake::windowState().framebufferHeight = height;
        const Demo demo;
        if (!refused) {
            EXPECT_FALSE(demo.failure());
            EXPECT_NE(demo.renderer(), nullptr);
            continue;
        }
        ASSERT_TRUE(demo.failure());
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        EXPECT_EQ(
            describe(*demo.failure(), demo.settings()),
            "a window of " + size + " pixels is more than this OpenGL draws (8192 a side at most)");
        EXPECT_FALSE(fake::windowState().handler);
        EXPECT_EQ(demo.renderer(), nullptr);
        // The window is already terminated during construction, while the Demo is still alive.
        EXPECT_EQ(fake::log().back(), "window.terminate");
    }
}

// One startup case. The three flags go to the window state, and name becomes the test-name suffix.
struct WindowFailure {
    const char* name;
    bool initSucceeds;
    bool openSucceeds;
    bool glLoads;
    StartupFailure::Kind kind;
    const char* message;
};

class StartupFailureTest : public DriverTest,
                           public ::testing::WithParamInterface<WindowFailure> {};

TEST_P(StartupFailureTest, AbandonsStartupAndSaysWhatFailed) {
    const WindowFailure& failure = GetParam();
    fake::windowState().initSucceeds = failure.initSucceeds;
    fake::windowState().openSucceeds = failure.openSucceeds;
    fake::windowState().glLoads = failure.glLoads;
    {
        Demo demo;
        ASSERT_TRUE(demo.failure());
        EXPECT_EQ(demo.failure()->kind, failure.kind);
        EXPECT_EQ(describe(*demo.failure(), demo.settings()), failure.message);
        EXPECT_FALSE(fake::windowState().handler);
        EXPECT_EQ(demo.renderer(), nullptr);
        EXPECT_EQ(fake::log().back(), "window.terminate");
        // No step after the failed one ran.
        for (const std::string& call : fake::log()) {
            EXPECT_NE(call, "audio.getLength");
            EXPECT_NE(call, "renderer.create");
            EXPECT_NE(call, "window.eventHandler");
        }
        fake::log().clear();
    }
    // The music, opened first, goes with the Demo.
    EXPECT_EQ(fake::log(), (std::vector<std::string>{"audio.releaseSystem", "window.terminate"}));
    EXPECT_FALSE(fake::windowState().handler);
}

// Each case turns off exactly one of the three window flags.
INSTANTIATE_TEST_SUITE_P(
    Failures, StartupFailureTest,
    ::testing::Values(WindowFailure{"NoWindowSystem", false, true, true,
                                    StartupFailure::Kind::windowSystem,
                                    "cannot start the window system (fake failure)"},
                      WindowFailure{"NoWindow", true, false, true, StartupFailure::Kind::window,
                                    "cannot open the 1280x720 OpenGL window (fake failure)"},
                      WindowFailure{"NoEntryPoints", true, true, false,
                                    StartupFailure::Kind::glEntryPoints,
                                    "cannot load the OpenGL entry points (fake failure)"}),
    [](const auto& info) { return std::string(info.param.name); });
