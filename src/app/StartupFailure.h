#pragma once

#include <string>

struct Settings;

// Why the presentation could not start, for each program to word in its own
// way: the native program with the display it needs, the page with what the
// browser lacks, the capture with its options.
struct StartupFailure {
    enum class Kind {
        // The music cannot be played; `detail` says why (missing, not MP3...).
        music,
        // The window system, the window or its GL entry points did not come;
        // `detail` is the window system's own report.
        windowSystem,
        window,
        glEntryPoints,
        // The window has more pixels a side than the GL draws.
        windowTooLarge,
        // A scene or the time bar did not build; `detail` is the driver's log.
        sceneBuild,
    };

    Kind kind;
    std::string detail;
    // For windowTooLarge: the window's pixels and the GL's largest side.
    int width = 0;
    int height = 0;
    int largestSide = 0;
};

// The failure as one plain sentence, without advice (a program adds its own):
// what failed, with the details the failure carries.
std::string describe(const StartupFailure& failure, const Settings& settings);

// What to do about music that cannot be played, for a program whose --music
// names it.
const char* musicAdvice(const std::string& musicPath);
