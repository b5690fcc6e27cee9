#include "platform/StopSignal.h"

#include <unistd.h>

#include <csignal>
#include <iterator>

namespace {

// A handler may only write a flag of this type.
volatile std::sig_atomic_t receivedSignal = 0;

void note(int signal) {
    receivedSignal = signal;
}

}  // namespace

StopSignal::StopSignal() {
    receivedSignal = 0;
    for (std::size_t i = 0; i < std::size(signals_); ++i) {
        sigaction(signals_[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = note;
        sigemptyset(&action.sa_mask);
        // Interrupted reads and writes go on; the program looks at the flag between steps.
        action.sa_flags = SA_RESTART;
        sigaction(signals_[i], &action, nullptr);
    }
}

StopSignal::~StopSignal() {
    for (std::size_t i = 0; i < std::size(signals_); ++i) {
        sigaction(signals_[i], &previous_[i], nullptr);
    }
    receivedSignal = 0;
}

int StopSignal::received() {
    return receivedSignal;
}

void StopSignal::endAsKilled(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    // Only reached if the signal's default action does not end the process.
    _exit(128 + signal);
}
