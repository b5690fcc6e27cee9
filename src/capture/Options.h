#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the command line asks for. Times are demo milliseconds.
struct Options {
    int width = 1280;
    int height = 720;
    std::uint32_t fps = 60;
    std::uint32_t fromMs = 0;
    std::optional<std::uint32_t> toMs;  // unset: the end of the music
    std::string music = "mavko_boost.mp3";
    std::string out;
    bool clear = false;  // remove frames of another capture from the OUT folder
    // Each frame drawn at this share of its size and brought up; 1 is exact.
    float scale = 1.0f;
    // When the command line asked for the usage or the version: that text.
    std::string help;
};

// Longest time accepted on the command line; any real music is far shorter.
constexpr std::uint32_t maxSeconds = 24 * 3600;
// GL implementations guarantee at least this renderbuffer size.
constexpr int maxSide = 8192;
constexpr std::uint32_t maxFps = 1000;

// Parses the command line. Returns nothing and sets `error` to a short
// sentence on a bad option.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

// Seconds with at most millisecond precision ("12", "12.5", "0.125"), as ms.
std::optional<std::uint32_t> parseSeconds(const std::string& text);

// True when OUT names a video file rather than a folder of PNG files.
bool isVideoPath(const std::string& out);
