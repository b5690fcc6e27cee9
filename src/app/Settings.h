#pragma once

#include <optional>
#include <string>

// How the demo plays: what the command line can change.
struct Settings {
    static constexpr const char* defaultMusic = "mavko_boost.mp3";

    // Relative to the working directory.
    std::string musicPath = defaultMusic;
    // The scene's drawing scale per axis; unset, it is chosen from the frame
    // times to hold `targetFps`.
    std::optional<float> fixedScale;
    int targetFps = 30;
};
