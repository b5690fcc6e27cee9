#pragma once

#include <cstdint>
#include <optional>
#include <string>

// How the demo plays: what the command line and the page's address can
// change (SettingsTable.h says which and how). The initial values are the
// defaults, which the usage and the manual pages write from here.
struct Settings {
    // Also the capture's.
    static constexpr const char* defaultMusic = "mavko_boost.mp3";
    static constexpr int defaultWidth = 1280;
    static constexpr int defaultHeight = 720;

    // Relative to the working directory.
    std::string musicPath = defaultMusic;
    // The scene's drawing scale per axis; unset, it is chosen from the frame
    // times to hold `targetFps`.
    std::optional<float> fixedScale;
    int targetFps = 30;
    // Asked for on the command line, targetFps caps the frame loop too;
    // otherwise only the display's rate does.
    bool capAtTargetFps = false;
    // The window's size; full screen, the mode of this size.
    int width = defaultWidth;
    int height = defaultHeight;
    bool windowed = false;
    // At the end of the music, picture and music start again from the beginning.
    bool loop = false;
    // A bar of the time appears on input: the demo's, never in a capture.
    bool timeBar = false;
    // Music that cannot be played ends start-up before a window opens.
    bool requireMusic = false;
    // Where the presentation starts, as if played to there, and whether it
    // waits there, paused, for a first click or key (a page may start no
    // sound before one).
    std::uint32_t startMs = 0;
    bool startPaused = false;
};
