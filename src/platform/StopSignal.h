#pragma once

#include <csignal>
#include <memory>

// SIGINT and SIGTERM as a request to stop; on Windows, Ctrl+C and Ctrl+Break
// in the console come as SIGINT, and its closing, a logoff or a shutdown as
// SIGTERM. While a StopSignal lives, either is only noted: the program
// finishes the step it is in, releases everything as on a normal end, and
// then calls endAsKilled, so that whoever started it sees that it was stopped
// by the signal. A signal that was ignored when the program started (nohup, a
// background job) stays ignored.
//
// A step that cannot be cut short (a huge frame being drawn, a call blocked
// on something that never comes) must not keep the program alive: once the
// grace has passed after the signal, the program ends as killed by it
// wherever it is.
class StopSignal {
public:
    explicit StopSignal(unsigned graceSeconds);
    // Puts back the handlers there were before and forgets the signal noted.
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // The signal noted while a StopSignal lives, or 0.
    static int received();

    // Ends the process as killed by `signal`: with its default action, or on
    // Windows with the status a shell gives such a process, 128 + `signal`.
    [[noreturn]] static void endAsKilled(int signal);

private:
    // The system's handlers from before.
    struct Previous;
    std::unique_ptr<Previous> previous_;
};
