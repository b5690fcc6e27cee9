/*
 * Builds every variant program of one scene from its source, in a fixed order, and reads the
 * uniform locations the renderer sets. The || chain stops at the first failure, so later programs
 * stay unbuilt and error holds only that failure. The bring-up source is made once and compiled
 * twice, into separate programs for the window and the still.
 */
#include "render/StageVariants.h"

#include <GL/glew.h>

extern const char cubicWeightsSource[];
extern const char reducedSceneSource[];
extern const char widenRowsSource[];
extern const char bringUpSource[];
extern const char finishedSceneSource[];

namespace {

// The define comes first so the scene's own main drops out before the added main is read.
std::string variant(const char* sceneSource, const std::string& main) {
    return std::string("#define SCENE_VARIANT\n") + sceneSource + "\n" + main;
}

bool buildBringUp(StageVariants::BringUp& bringUp, const std::string& source,
                  const std::string& name, std::string& error) {
    // Both bring-ups report the same name, so an error does not say whether the window's or the
    // still's failed.
    if (!buildSceneProgram(bringUp.program, source.c_str(), name.c_str(), error)) {
        return false;
    }
    bringUp.widenedSceneLocation =
        glGetUniformLocation(bringUp.program.programObject, "iWidenedScene");
    bringUp.reducedHeightLocation =
        glGetUniformLocation(bringUp.program.programObject, "iReducedHeight");
    return true;
}

}  // namespace

bool StageVariants::build(const char* sceneSource, const char* sceneName, std::string& error) {
    const std::string name(sceneName);
    const std::string widen = std::string(cubicWeightsSource) + widenRowsSource;
    const std::string bring = variant(sceneSource, std::string(cubicWeightsSource) + bringUpSource);
    if (!buildSceneProgram(reducedScene, variant(sceneSource, reducedSceneSource).c_str(),
                           (name + " (reduced)").c_str(), error) ||
        !buildSceneProgram(widenRows, widen.c_str(), (name + " (rows)").c_str(), error) ||
        !buildBringUp(bringUp, bring, name + " (bring-up)", error) ||
        !buildBringUp(stillBringUp, bring, name + " (bring-up)", error) ||
        !buildSceneProgram(stillExact, sceneSource, name.c_str(), error) ||
        !buildSceneProgram(finishedScene, variant(sceneSource, finishedSceneSource).c_str(),
                           (name + " (finished, reduced)").c_str(), error)) {
        return false;
    }
    // These locations are read only when all six programs have been built.
    finishedWindowScaleLocation = glGetUniformLocation(finishedScene.programObject, "iWindowScale");
    windowScaleLocation = glGetUniformLocation(reducedScene.programObject, "iWindowScale");
    reducedSceneLocation = glGetUniformLocation(widenRows.programObject, "iReducedScene");
    reducedSizeLocation = glGetUniformLocation(widenRows.programObject, "iReducedSize");
    return true;
}
