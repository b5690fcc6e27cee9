#pragma once

#include <optional>
#include <string>

namespace soundtrack {

struct Options {
    std::string output;
    std::optional<double> seconds;  // unset: the full piece
};

// Longest short file the tool makes; longer requests are almost certainly typos.
constexpr double maxSeconds = 3600.0;

// Parses `vurntalvek-soundtrack [--seconds SECONDS] OUT.mp3`. Returns nothing and sets `error`
// to a one-line message on bad arguments.
std::optional<Options> parseCommandLine(int argc, const char* const* argv, std::string& error);

}  // namespace soundtrack
