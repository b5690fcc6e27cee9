#pragma once

#include <optional>
#include <string>

#include "Timeline.h"

// The text of `scene`'s fragment stage: the timeline's head, then its file
// of src/scenes; nothing when the build embedded no file of that name.
std::optional<std::string> sceneStage(const timeline::Scene& scene);
