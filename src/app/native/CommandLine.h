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

// What the demo's usage says beside settingsTable().
ProgramUsage demoUsage();
