// Runs a program on a console of its own, as cmd would, and once a line comes
// on stdin presses Ctrl+C there: the event goes to every process on the
// console. Ends with the program's status.
// Built with mingw-w64 for the Windows tests, which run it under wine.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL WINAPI liveThrough(DWORD) {
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: console-event PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    // The program's output goes where this one's goes; the console is a new
    // one, since wine's for a program started from Linux takes no events.
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    FreeConsole();
    if (!AllocConsole()) {
        std::fprintf(stderr, "console-event: cannot make a console (error %lu)\n", GetLastError());
        return 2;
    }
    std::wstring line;
    for (int i = 1; i < argc; ++i) {
        line += std::wstring(i > 1 ? L" \"" : L"\"") + argv[i] + L"\"";
    }
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                        &child)) {
        std::fprintf(stderr, "console-event: cannot start the program (error %lu)\n",
                     GetLastError());
        return 2;
    }
    // The events are for the program: this one lives through them. Only now,
    // since a program inherits Ctrl+C ignored.
    SetConsoleCtrlHandler(liveThrough, TRUE);
    char request[64];
    if (std::fgets(request, sizeof request, stdin) != nullptr) {
        if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
            std::fprintf(stderr, "console-event: cannot send the event (error %lu)\n",
                         GetLastError());
            TerminateProcess(child.hProcess, 2);
            return 2;
        }
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    return static_cast<int>(status);
}
