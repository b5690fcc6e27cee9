/*
 * Turns a StartupFailure into one sentence. The music path and the window size come from the
 * settings, and everything else comes from the failure itself.
 */
#include "app/StartupFailure.h"

#include "app/Settings.h"

namespace {

std::string pixels(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

std::string describe(const StartupFailure& failure, const Settings& settings) {
    switch (failure.kind) {
        case StartupFailure::Kind::music:
            return "cannot play \"" + settings.musicPath + "\": " + failure.detail;
        case StartupFailure::Kind::windowSystem:
            return "cannot start the window system (" + failure.detail + ")";
        case StartupFailure::Kind::window:
            // This size comes from the settings, whereas windowTooLarge below uses the size the
            // failure carries.
            return "cannot open the " + pixels(settings.width, settings.height) +
                   " OpenGL window (" + failure.detail + ")";
        case StartupFailure::Kind::glEntryPoints:
            return "cannot load the OpenGL entry points (" + failure.detail + ")";
        case StartupFailure::Kind::windowTooLarge:
            return "a window of " + pixels(failure.width, failure.height) +
                   " pixels is more than this OpenGL draws (" +
                   std::to_string(failure.largestSide) + " a side at most)";
        // A scene-build failure has no wording of its own, so its detail (the driver's log) is
        // returned alone.
        case StartupFailure::Kind::sceneBuild:
            break;
    }
    return failure.detail;
}

const char* musicAdvice(const std::string& musicPath) {
    // A path equal to the default gets advice to place the file or name another. Any other path
    // gets advice to name a readable one.
    return musicPath == Settings::defaultMusic
               ? "put the music file in the working directory or name one with --music"
               : "name a readable MP3 file with --music";
}
