/*
 * Holds the one call log that all fakes share, and resets every fake state between tests.
 */
#include "FakePlatform.h"

namespace fake {

std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
}

void reset() {
    log().clear();
    windowState() = WindowState{};
    timerState() = TimerState{};
    audioState() = AudioState{};
    rendererState() = RendererState{};
}

}  // namespace fake
