#pragma once

#include <string>

namespace audio {

// Says on stderr, in one line, that the music goes on without a sound:
// `what` happened, for `reason`.
void warnSilent(const std::string& what, std::string reason);

}  // namespace audio
