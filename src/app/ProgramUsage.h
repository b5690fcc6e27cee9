#pragma once

#include <optional>

// The one positional argument a program may take, as its usage names it (OUT)
// and what to name there ("a folder for PNG files").
struct Positional {
    const char* name;
    const char* whatToName;
};

// What a program's usage says beside its settings' table: for --help and
// for its manual page alike.
struct ProgramUsage {
    const char* name;
    // One sentence: what the program does.
    const char* summary;
    // The positional argument, if any, with its line of help.
    std::optional<Positional> operand;
    const char* operandHelp;
    // Paragraphs after the options, lines broken for a terminal.
    const char* footer;
};

// The two options every program has beside its table's.
inline constexpr const char* helpFlagHelp = "print this usage and exit";
inline constexpr const char* versionFlagHelp = "print the version and exit";
