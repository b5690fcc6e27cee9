#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/ProgramUsage.h"
#include "app/Setting.h"
#include "app/SettingValues.h"
#include "app/Settings.h"

// Part `index` (1 to `count`) of a capture's frames, as `--shard index/count` names it.
struct Shard {
    std::uint32_t index;
    std::uint32_t count;
};

// What the command line asks for, the defaults as they start. Times are
// demo milliseconds.
struct Options {
    // By default the size of the demo's window.
    int width = Settings::defaultWidth;
    int height = Settings::defaultHeight;
    std::uint32_t fps = 60;
    std::uint32_t fromMs = 0;
    std::optional<std::uint32_t> toMs;  // unset: the end of the music
    std::string music = Settings::defaultMusic;
    std::string out;
    bool clear = false;  // remove frames of another capture from the OUT folder
    // Each frame drawn at this share of its size and brought up; 1 is exact.
    float scale = 1.0f;
    // Each pixel the mean of supersample x supersample samples: the frame is
    // drawn, at `scale` as ever, at this many times its width and height.
    int supersample = 1;
    // Only this part of the frames, to a folder that the other parts share.
    std::optional<Shard> shard;
    // A folder whose frames, rendered before with the same options, make the video OUT.
    std::string join;
    // Only find out whether this capture or join would start: nothing is drawn or written.
    bool check = false;
    // When the command line asked for the usage or the version: that text.
    std::string help;
};

// A frame's side in pixels, drawn size and all: GL implementations
// guarantee at least this renderbuffer size.
constexpr WholeRange frameSide{1, 8192};
constexpr WholeRange captureFps{1, 1000};
constexpr WholeRange supersampleFactor{1, 4};
constexpr std::uint32_t maxShards = 100000;

// Every setting of the capture, once, in the order of the usage; OUT, the
// operand, is parseOptions'.
SettingTable<Options> optionsTable();

// What the capture's usage says beside optionsTable().
ProgramUsage captureUsage();

// Parses the command line by optionsTable(). Returns nothing and sets
// `error` to a short sentence on a bad option or a combination the capture
// cannot make.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

// "I/N" with 1 <= I <= N <= maxShards, or nothing.
std::optional<Shard> parseShard(const std::string& text);

// True when OUT names a video file rather than a folder of PNG files.
bool isVideoPath(const std::string& out);
