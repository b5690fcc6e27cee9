// The table of scenes as the build uses it: every row's stage is in the
// build after the timeline's head, whose fade times the tunnel draws, and a
// row naming a stage that is not fails to build its part, saying which.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GlTest.h"
#include "Timeline.h"
#include "render/ShaderProgram.h"
#include "scenes/ScenePart.h"
#include "scenes/SceneStage.h"

namespace {

TEST(SceneTable, EveryScenesStageIsInTheBuildAfterTheTimelinesHead) {
    for (const timeline::Scene& scene : timeline::scenes) {
        SCOPED_TRACE(scene.id);
        const std::optional<std::string> stage = sceneStage(scene);
        ASSERT_TRUE(stage.has_value());
        EXPECT_EQ(stage->rfind(std::string("// scene ") + scene.id + ":", 0), 0u);
        EXPECT_NE(stage->find("const float fadeOutEnd = 77.000;\n"), std::string::npos);
        EXPECT_NE(stage->find("uniform float iGlobalTime;"), std::string::npos);
    }
}

// A part's programs are GL objects, deleted with it: it needs a context.
using SceneTableGlTest = GlTest<32, 18>;

// The brightest red of the tunnel's exact pass at `seconds`, its stage's
// text changed by `change` (a part of the head and what replaces it).
int tunnelRed(OffscreenContext& gl, const std::pair<std::string, std::string>& change,
              float seconds) {
    std::string stage = sceneStage(timeline::scene("tunnel")).value();
    const std::size_t at = stage.find(change.first);
    EXPECT_NE(at, std::string::npos) << change.first;
    if (at != std::string::npos) {
        stage.replace(at, change.first.size(), change.second);
    }
    ShaderProgram program;
    std::string error;
    EXPECT_TRUE(buildSceneProgram(program, stage.c_str(), "tunnel", error)) << error;
    gl.renderer().drawPass(program, seconds);
    const std::vector<std::uint8_t> pixels = gl.readPixels();
    int red = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        red = std::max(red, static_cast<int>(pixels[i]));
    }
    return red;
}

TEST_F(SceneTableGlTest, APartWhoseStageIsNotInTheBuildSaysSo) {
    const timeline::Scene missing{"dunes", "sand-dune", "DunePart.frag", 0, {}};
    ScenePart part(missing);
    EXPECT_FALSE(part.init());
    EXPECT_FALSE(part.initialized);
    EXPECT_EQ(part.initError,
              "the sand-dune scene's stage DunePart.frag is not in the build; add it to "
              "src/scenes and build again");
}

TEST(SceneTable, EveryIdFindsItsOwnSceneAndAnUnknownOneNone) {
    // The ids are distinct, so each finds its own row.
    for (std::size_t i = 0; i < std::size(timeline::scenes); ++i) {
        EXPECT_EQ(timeline::sceneIndex(timeline::scenes[i].id), i);
    }
    EXPECT_EQ(timeline::sceneIndex("dunes"), std::size(timeline::scenes));
    EXPECT_THROW(timeline::scene("dunes"), std::invalid_argument);
}

// The fades are where the head puts them, not where the stage might keep a
// copy: moved in the head, they move in the picture.
TEST_F(SceneTableGlTest, TheTunnelFadesAtTheTimesOfItsHead) {
    const std::pair<std::string, std::string> unchanged{"", ""};
    const std::pair<std::string, std::string> laterIn{
        "fadeInStart = 1.000;\nconst float fadeInEnd = 2.000;",
        "fadeInStart = 5.000;\nconst float fadeInEnd = 6.000;"};
    const std::pair<std::string, std::string> earlierOut{
        "fadeOutStart = 76.000;\nconst float fadeOutEnd = 77.000;",
        "fadeOutStart = 70.000;\nconst float fadeOutEnd = 71.000;"};
    EXPECT_GT(tunnelRed(gl(), unchanged, 4.0f), 8);
    EXPECT_EQ(tunnelRed(gl(), laterIn, 4.0f), 0);
    EXPECT_GT(tunnelRed(gl(), unchanged, 72.0f), 8);
    EXPECT_EQ(tunnelRed(gl(), earlierOut, 72.0f), 0);
}

}  // namespace
