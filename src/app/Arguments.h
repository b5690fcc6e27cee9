#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

// What a command line came to once read into a program's options.
struct ArgumentsOutcome {
    enum class Kind { parsed, help, version, bad };
    Kind kind = Kind::parsed;
    // For help, the usage; for bad, one sentence saying what is wrong.
    std::string text;
};

// The one positional argument a program may take, as its usage names it (OUT)
// and what to name there ("a folder for PNG files").
struct Positional {
    const char* name;
    const char* whatToName;
};

// Reads argv into the options of `app`, whose positional argument, if any, is
// `positional`. -h and --help ask for the usage, --version for the version;
// no flag takes a value ("--loop=1" is refused). CLI11's complaints become
// sentences in the program's own words.
ArgumentsOutcome readArguments(CLI::App& app, int argc, const char* const* argv,
                               std::optional<Positional> positional = std::nullopt);
