/*
 * Starts a windowed Windows program: it attaches to the console that launched it, so unredirected
 * stdout and stderr reach it, and rebuilds the arguments as UTF-8 from the wide command line, with
 * a null-ended array of pointers into them. Errors go to stderr when it reaches something,
 * otherwise to a message box.
 */
#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>

#include "platform/Program.h"
#include "platform/win32/Utf16.h"

namespace program {

namespace {

bool reachesSomeone(std::FILE* stream) {
    // Both -1 and -2 mean there is no handle behind the stream.
    const intptr_t handle = _get_osfhandle(_fileno(stream));
    return handle != -1 && handle != -2 &&
           GetFileType(reinterpret_cast<HANDLE>(handle)) != FILE_TYPE_UNKNOWN;
}

// A windowed program started from a console does not write to it unless it
// attaches: stdout and stderr that were not redirected then go there.
void reachStartingConsole() {
    // A console the process already holds would make AttachConsole fail.
    FreeConsole();
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    for (std::FILE* stream : {stdout, stderr}) {
        if (!reachesSomeone(stream)) {
            std::freopen("CONOUT$", "w", stream);
        }
    }
}

struct LocalFreer {
    void operator()(LPWSTR* arguments) const { LocalFree(arguments); }
};

}  // namespace

Start::Start(int, char**) {
    reachStartingConsole();
    int count = 0;
    const std::unique_ptr<LPWSTR, LocalFreer> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    for (int i = 0; wide != nullptr && i < count; ++i) {
        arguments_.push_back(toUtf8(wide.get()[i]));
    }
    // Taken only once every string is in, so no later push moves the text they point at.
    for (std::string& argument : arguments_) {
        pointers_.push_back(argument.data());
    }
    pointers_.push_back(nullptr);
}

void reportError(const char* name, const std::string& sentence) {
    const std::string line = std::string(name) + ": " + sentence + ".";
    if (reachesSomeone(stderr)) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    MessageBoxW(nullptr, toUtf16(line).c_str(), toUtf16(name).c_str(), MB_OK | MB_ICONERROR);
}

const char* windowSystemNeeds() {
    return "a graphics driver with OpenGL 3.3 or newer";
}

}  // namespace program
