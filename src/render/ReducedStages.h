#pragma once

#include <cstdint>
#include <string>

#include "render/ShaderProgram.h"

// What draws a scene at a reduced size and brings it up to the window: the
// scene's stage built twice more from its one source, and a pass between them.
// `scene` draws the scene alone into a smaller target; `widenRows` widens its
// rows to the window's width; `bringUp` interpolates the columns and applies
// the terms that belong to the pixel's place (scanlines, vignette, fades).
// The source defines sceneColour(fragCoord) and finish(colour, uv), and keeps
// its own main out of the way when SCENE_VARIANT is defined.
class ReducedStages {
public:
    // On failure `error` names the scene, the step that failed and the GL log.
    bool build(const char* sceneSource, const char* sceneName, std::string& error);

    ShaderProgram scene;
    ShaderProgram widenRows;
    ShaderProgram bringUp;
    std::int32_t windowScaleLocation = -1;
    std::int32_t reducedSceneLocation = -1;
    std::int32_t reducedSizeLocation = -1;
    std::int32_t widenedSceneLocation = -1;
    std::int32_t reducedHeightLocation = -1;
};
