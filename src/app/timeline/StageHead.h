#pragma once

#include <string>

#include "Timeline.h"

namespace timeline {

// What goes before the text of `scene`'s fragment stage: a first line naming
// the scene by its id, which tells its programs apart in a GL trace (the
// page's tests do), and the timeline's times the stage reads, as GLSL
// constants in seconds.
std::string stageHead(const Scene& scene);

}  // namespace timeline
