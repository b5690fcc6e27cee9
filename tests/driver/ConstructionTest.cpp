#include <gtest/gtest.h>

#include <array>

#include "DriverTest.h"
#include "app/Demo.h"
#include "render/Renderer.h"

using ConstructionTest = DriverTest;

TEST_F(ConstructionTest, OpensWindowThenRendererThenHandlersThenMusic) {
    fake::windowState().framebufferWidth = 1024;
    fake::windowState().framebufferHeight = 600;
    fake::audioState().lengthMs = 78000;
    {
        Demo demo;
        EXPECT_EQ(Demo::instance, &demo);
        EXPECT_TRUE(demo.startupError.empty());
        const std::vector<std::string> expected = {
            "window.init",
            "window.open 1280x720 8880 depth 32 stencil 0 fullscreen",
            "window.loadGl",
            "renderer.create",
            "window.sizeCallback",
            "window.keyCallback",
            "window.mouseButtonCallback",
            "window.mousePosCallback",
            "window.mouseWheelCallback",
            "window.charCallback",
            "audio.createSystem",
            "audio.init 1",
            "audio.createSound mavko_boost.mp3",
            "audio.getLength",
        };
        EXPECT_EQ(fake::log(), expected);
        EXPECT_EQ(fake::windowState().titles, std::vector<std::string>{"VurnTalvek"});
        ASSERT_NE(Renderer::instance, nullptr);
        // The size handler ran at registration with the real window's size.
        EXPECT_EQ(Renderer::instance->resolution, (std::array<float, 4>{1024, 600, 0, 0}));
        EXPECT_EQ(Renderer::instance->songLengthMs, 78000u);
        EXPECT_NE(demo.sound, nullptr);
        fake::log().clear();
    }
    const std::vector<std::string> teardown = {"renderer.delete", "audio.releaseSystem",
                                               "window.terminate"};
    EXPECT_EQ(fake::log(), teardown);
    EXPECT_EQ(Demo::instance, nullptr);
    EXPECT_EQ(Renderer::instance, nullptr);
}

TEST_F(ConstructionTest, OpensTheWindowOfTheSettingsSizeAsAWindowOrFullScreen) {
    Settings settings;
    settings.width = 800;
    settings.height = 600;
    settings.windowed = true;
    {
        const Demo demo(settings);
        EXPECT_EQ(fake::log()[1], "window.open 800x600 8880 depth 32 stencil 0 windowed");
    }
    fake::reset();
    settings.windowed = false;
    fake::windowState().openSucceeds = false;
    const Demo demo(settings);
    EXPECT_EQ(fake::log()[1], "window.open 800x600 8880 depth 32 stencil 0 fullscreen");
    EXPECT_NE(demo.startupError.find("cannot open the 800x600 OpenGL window"), std::string::npos)
        << demo.startupError;
}

TEST_F(ConstructionTest, MissingMusicLeavesSoundNullAndLengthZero) {
    fake::audioState().soundLoads = false;
    fake::audioState().lengthMs = 5000;
    Demo demo;
    EXPECT_EQ(demo.sound, nullptr);
    EXPECT_EQ(demo.musicError, "no such file");
    EXPECT_EQ(Renderer::instance->songLengthMs, 0u);
}

struct StartupFailure {
    const char* name;
    bool initSucceeds;
    bool openSucceeds;
    bool glLoads;
    const char* message;
};

class StartupFailureTest : public DriverTest,
                           public ::testing::WithParamInterface<StartupFailure> {};

TEST_P(StartupFailureTest, AbandonsStartupAndSaysWhatFailed) {
    const StartupFailure& failure = GetParam();
    fake::windowState().initSucceeds = failure.initSucceeds;
    fake::windowState().openSucceeds = failure.openSucceeds;
    fake::windowState().glLoads = failure.glLoads;
    {
        Demo demo;
        EXPECT_NE(demo.startupError.find(failure.message), std::string::npos) << demo.startupError;
        EXPECT_NE(demo.startupError.find("fake failure"), std::string::npos);
        EXPECT_EQ(Demo::instance, nullptr);
        EXPECT_EQ(Renderer::instance, nullptr);
        EXPECT_EQ(demo.system, nullptr);
        EXPECT_EQ(fake::log().back(), "window.terminate");
        for (const std::string& call : fake::log()) {
            EXPECT_EQ(call.rfind("audio.", 0), std::string::npos) << call;
            EXPECT_NE(call, "renderer.create");
            EXPECT_NE(call, "window.sizeCallback");
        }
    }
    EXPECT_EQ(Demo::instance, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StartupFailureTest,
    ::testing::Values(StartupFailure{"NoWindowSystem", false, true, true, "window system"},
                      StartupFailure{"NoWindow", true, false, true, "1280x720 OpenGL window"},
                      StartupFailure{"NoEntryPoints", true, true, false, "entry points"}),
    [](const auto& info) { return std::string(info.param.name); });
