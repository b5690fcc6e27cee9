#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "app/ScaleController.h"
#include "render/FramePlan.h"

class Part;

// What one pass of the frame loop draws.
struct FrameStep {
    // Draw the current part's scene as `plan` says.
    bool drawScene = true;
    FramePlan plan;
    // Then copy the still, the paused frame's picture, to the window.
    bool showStill = false;
    // Nothing will change before input arrives: wait for it rather than draw again.
    bool idle = false;
};

// What a frame shows: when any of it changes, so does the picture.
struct PictureKey {
    std::uint32_t ms = 0;
    std::int32_t row = 0;
    // Seeks so far: a seek may show the same time differently (a part entered again).
    std::uint32_t seeks = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PictureKey& other) const {
        return ms == other.ms && row == other.row && seeks == other.seeks && width == other.width &&
               height == other.height;
    }
};

// Decides what each frame draws. Playing, the scene is drawn at the fixed
// scale or at the one chosen for it from the frame times (each scene keeps its
// own, their costs differ), starting where a window of that many pixels can
// still show its first picture soon. Paused, the picture is drawn once more at the
// scale it played at, into the still; then the still is redrawn exactly, a
// band of rows per frame sized to the frame budget, so that input is answered
// all along; once it is exact, nothing is drawn until the picture changes.
class FramePacer {
public:
    // Without a fixed scale, the scale is chosen to keep frames within the budget.
    FramePacer(std::optional<float> fixedScale, double budgetSeconds);

    FrameStep next(const Part* part, bool paused, const PictureKey& picture);

    // How long the frame that followed the last step took, once shown.
    void frameDone(double seconds);

private:
    enum class Phase { playing, stillRows, stillExact };

    float playingScale(const Part* part, const PictureKey& picture);

    std::optional<float> fixedScale_;
    double budget_;
    std::map<const Part*, ScaleController> controllers_;
    ScaleController* lastController_ = nullptr;
    Phase phase_ = Phase::playing;
    PictureKey still_;
    int rowsDone_ = 0;
    int rowsPerStep_ = 0;
    bool lastStepDrewRows_ = false;
};
