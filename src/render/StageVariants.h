#pragma once

#include <cstdint>
#include <string>

#include "render/ShaderProgram.h"

// A scene's stage built again from its one source for every other way it is
// drawn: at a reduced size and brought up to the window, and into the still,
// the kept picture of a paused frame. The source defines
// sceneColour(fragCoord) and finish(colour, uv), and keeps its own main out of
// the way when SCENE_VARIANT is defined.
//
// The still gets programs of its own: Mesa's software driver (22.3) draws the
// first picture a program draws into an offscreen target upside down when the
// same program drew into the window before (it keeps the window's flip of
// gl_FragCoord). A program that only ever draws into one kind of target is
// safe from it.
class StageVariants {
public:
    // The pass that interpolates the columns of the widened scene and applies
    // the finishing terms, with its own uniforms.
    struct BringUp {
        ShaderProgram program;
        std::int32_t widenedSceneLocation = -1;
        std::int32_t reducedHeightLocation = -1;
    };

    // On failure `error` names the scene, the step that failed and the GL log.
    bool build(const char* sceneSource, const char* sceneName, std::string& error);

    // The scene alone into a smaller target.
    ShaderProgram reducedScene;
    std::int32_t windowScaleLocation = -1;
    // Its rows widened to the window's width.
    ShaderProgram widenRows;
    std::int32_t reducedSceneLocation = -1;
    std::int32_t reducedSizeLocation = -1;
    // Into the window (or the capture's target), and into the still.
    BringUp bringUp;
    BringUp stillBringUp;
    // The exact picture into the still.
    ShaderProgram stillExact;
    // The window's picture at a reduced size, for a window that brings it up.
    ShaderProgram finishedScene;
    std::int32_t finishedWindowScaleLocation = -1;
};
