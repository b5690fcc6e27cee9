/*
 * Builds the three programs for reduced drawing from one scene source and reads the uniform
 * locations that the driver sets. The scene and bring-up stages put a define before the scene
 * source and add a main of their own after it. The row pass is built only from the shared cubic
 * weights and its own text. Building stops at the first program that fails, with error filled.
 */
#include "render/ReducedStages.h"

#include <GL/glew.h>

extern const char cubicWeightsSource[];
extern const char reducedSceneSource[];
extern const char widenRowsSource[];
extern const char bringUpSource[];

namespace {

// The define comes first so the scene's own main is left out before the added main is read.
std::string variant(const char* sceneSource, const std::string& main) {
    return std::string("#define SCENE_VARIANT\n") + sceneSource + "\n" + main;
}

}  // namespace

bool ReducedStages::build(const char* sceneSource, const char* sceneName, std::string& error) {
    const std::string name(sceneName);
    const std::string widen = std::string(cubicWeightsSource) + widenRowsSource;
    const std::string bring = std::string(cubicWeightsSource) + bringUpSource;
    if (!buildSceneProgram(scene, variant(sceneSource, reducedSceneSource).c_str(),
                           (name + " (reduced)").c_str(), error) ||
        !buildSceneProgram(widenRows, widen.c_str(), (name + " (rows)").c_str(), error) ||
        !buildSceneProgram(bringUp, variant(sceneSource, bring).c_str(),
                           (name + " (bring-up)").c_str(), error)) {
        return false;
    }
    windowScaleLocation = glGetUniformLocation(scene.programObject, "iWindowScale");
    reducedSceneLocation = glGetUniformLocation(widenRows.programObject, "iReducedScene");
    reducedSizeLocation = glGetUniformLocation(widenRows.programObject, "iReducedSize");
    widenedSceneLocation = glGetUniformLocation(bringUp.programObject, "iWidenedScene");
    reducedHeightLocation = glGetUniformLocation(bringUp.programObject, "iReducedHeight");
    return true;
}
