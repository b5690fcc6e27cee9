/*
 * Finds a scene's embedded stage text by comparing file names one by one, and puts the timeline's
 * stage head in front of it.
 */
#include "scenes/SceneStage.h"

#include <cstring>

#include "StageHead.h"
#include "scenes/StageTexts.h"

std::optional<std::string> sceneStage(const timeline::Scene& scene) {
    for (std::size_t i = 0; i < stageTextCount; ++i) {
        if (std::strcmp(stageTexts[i].file, scene.source) == 0) {
            return timeline::stageHead(scene) + stageTexts[i].text;
        }
    }
    return std::nullopt;
}
