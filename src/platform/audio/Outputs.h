#pragma once

#include <memory>

#include "platform/audio/Output.h"

namespace audio {

// The first of the system's outputs that can be had, best first; SDL's comes
// last on every system, and keeps time silently where there is no device.
std::unique_ptr<Output> openBestOutput();

}  // namespace audio
