/*
 * Writes the one-line stderr notice that the music goes on silently, flattening newlines in the
 * reason and filling in an empty one.
 */
#include "platform/audio/OutputWarning.h"

#include <algorithm>
#include <iostream>

namespace audio {

void warnSilent(const std::string& what, std::string reason) {
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    if (reason.empty()) {
        reason = "no reason given";
    }
    std::cerr << "vurntalvek: " << what << " (" << reason << "); the music plays silently."
              << std::endl;
}

}  // namespace audio
