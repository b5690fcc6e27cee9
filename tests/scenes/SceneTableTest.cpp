// The table of scenes as the build uses it: every row's stage is in the
// build, and a row naming a stage that is not fails to build its part,
// saying which.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GlTest.h"
#include "Timeline.h"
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
using SceneTableGlTest = GlTest<8, 8>;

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

}  // namespace
