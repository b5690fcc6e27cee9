#pragma once

#include "app/Arguments.h"
#include "app/Settings.h"

// The demo's command line: the settings to play with, unless it asks for the
// usage or the version or is wrong (`outcome` then says so).
struct CommandLine {
    ArgumentsOutcome outcome;
    Settings settings;
};

CommandLine parseCommandLine(int argc, const char* const* argv);

// "auto", or a scale from 0.1 to 1; false when `text` is neither.
bool parseScale(const std::string& text, std::optional<float>& scale);

// "WxH" in pixels, each from 1 to 16384; false otherwise.
bool parseSize(const std::string& text, int& width, int& height);
