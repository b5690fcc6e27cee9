#include "platform/StopSignal.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<int> receivedSignal{0};
std::atomic<DWORD> graceMs{0};
// Set when the StopSignal goes: the handlers waiting out a grace return.
HANDLE released = nullptr;

// Windows calls it on a thread of its own for each event, and ends the
// process once it returns from a close, logoff or shutdown: it waits out the
// grace itself, while the program finishes its step and ends on its own.
BOOL WINAPI onConsoleEvent(DWORD event) {
    const int signal = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? SIGINT : SIGTERM;
    int none = 0;
    receivedSignal.compare_exchange_strong(none, signal);
    if (WaitForSingleObject(released, graceMs) == WAIT_TIMEOUT) {
        StopSignal::endAsKilled(receivedSignal);
    }
    return TRUE;
}

}  // namespace

// Nothing to keep: the handler is added to the system's and taken away again.
struct StopSignal::Previous {};

StopSignal::StopSignal(unsigned graceSeconds) {
    receivedSignal = 0;
    graceMs = static_cast<DWORD>(graceSeconds) * 1000;
    released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopSignal::~StopSignal() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    SetEvent(released);
    CloseHandle(released);
    released = nullptr;
    receivedSignal = 0;
}

int StopSignal::received() {
    return receivedSignal;
}

// As abrupt as a signal's default action: nothing more of the program runs.
void StopSignal::endAsKilled(int signal) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(128 + signal));
    // TerminateProcess does not return for the calling process.
    ExitProcess(static_cast<UINT>(128 + signal));
}
