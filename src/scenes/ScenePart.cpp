/*
 * Draws one timeline scene from its fragment stage, found by source file name among the texts
 * compiled into the build. init must succeed before rendering. enter counts visits and rewind
 * clears the count.
 */
#include "scenes/ScenePart.h"

#include "render/Renderer.h"
#include "scenes/SceneStage.h"

bool ScenePart::init() {
    const std::optional<std::string> stage = sceneStage(scene);
    if (!stage) {
        initError = std::string("the ") + scene.name + " scene's stage " + scene.source +
                    " is not in the build; add it to src/scenes and build again";
        return false;
    }
    if (!buildSceneProgram(program, stage->c_str(), scene.name, initError) ||
        !variants.build(stage->c_str(), scene.name, initError, windowBringsUp)) {
        return false;
    }
    initialized = true;
    return true;
}

void ScenePart::enter(std::uint32_t) {
    ++activations;
}

void ScenePart::rewind() {
    activations = 0;
}

void ScenePart::render(std::uint32_t ms, Renderer& renderer) {
    // From the second visit on, the scene's laterVisitAheadMs, in seconds, is passed as the lead;
    // the first visit gets 0.0.
    const double aheadSec = activations >= 2 ? timeline::seconds(scene.laterVisitAheadMs) : 0.0;
    renderer.drawScene(program, variants, secondsFromMs(ms, aheadSec));
}
