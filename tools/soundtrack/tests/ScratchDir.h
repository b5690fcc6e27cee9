#pragma once

#include <string>

// A fresh directory under the system temp folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the soundtrack tool with `args` (already shell-quoted), capturing its output.
RunResult runTool(const std::string& args, const ScratchDir& scratch);
