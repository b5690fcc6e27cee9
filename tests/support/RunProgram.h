#pragma once

#include <chrono>
#include <string>
#include <vector>

struct ProgramResult {
    int status = -1;  // the exit status, or 128 + the signal that ended it, as a shell says
    std::string out;
    std::string err;
};

// Runs argv[0] (looked up on PATH when it names no folder) as a ChildProcess
// with nothing on its input and collects what it prints. Throws when it
// cannot start, and when it has not ended within `timeout`, after stopping it.
ProgramResult runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);
