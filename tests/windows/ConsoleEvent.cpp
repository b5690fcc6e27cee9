// Runs a program on this console, as cmd would, and on each line read from
// stdin sends the console the event the line names ("c" for Ctrl+C, "break"
// for Ctrl+Break), to every process on it. Ends with the program's status.
// Built with mingw-w64 for the Windows tests, which run it under wine.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: console-event PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    // The events are for the program: this one lives through them.
    SetConsoleCtrlHandler(nullptr, TRUE);
    if (GetConsoleWindow() == nullptr && !AttachConsole(ATTACH_PARENT_PROCESS)) {
        AllocConsole();
    }
    std::wstring line;
    for (int i = 1; i < argc; ++i) {
        line += std::wstring(i > 1 ? L" \"" : L"\"") + argv[i] + L"\"";
    }
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION child{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                        &child)) {
        std::fprintf(stderr, "console-event: cannot start the program (error %lu)\n",
                     GetLastError());
        return 2;
    }
    char request[64];
    while (std::fgets(request, sizeof request, stdin) != nullptr) {
        const DWORD event =
            std::strncmp(request, "break", 5) == 0 ? CTRL_BREAK_EVENT : CTRL_C_EVENT;
        if (!GenerateConsoleCtrlEvent(event, 0)) {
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
