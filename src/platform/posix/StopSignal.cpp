#include "platform/StopSignal.h"

#include <unistd.h>

#include <csignal>
#include <iterator>

namespace {

constexpr int stopSignals[] = {SIGINT, SIGTERM};

// A handler may only write flags of this type.
volatile std::sig_atomic_t receivedSignal = 0;
volatile std::sig_atomic_t grace = 0;

void note(int signal) {
    if (receivedSignal == 0) {
        receivedSignal = signal;
        alarm(static_cast<unsigned>(grace));
    }
}

// The grace is over and the program has not ended on its own.
void endNow(int) {
    StopSignal::endAsKilled(receivedSignal);
}

}  // namespace

struct StopSignal::Previous {
    struct sigaction stops[std::size(stopSignals)];
    struct sigaction onAlarm;
};

StopSignal::StopSignal(unsigned graceSeconds) : previous_(std::make_unique<Previous>()) {
    receivedSignal = 0;
    grace = static_cast<std::sig_atomic_t>(graceSeconds);
    struct sigaction alarmAction {};
    alarmAction.sa_handler = endNow;
    sigemptyset(&alarmAction.sa_mask);
    sigaction(SIGALRM, &alarmAction, &previous_->onAlarm);
    for (std::size_t i = 0; i < std::size(stopSignals); ++i) {
        sigaction(stopSignals[i], nullptr, &previous_->stops[i]);
        if (previous_->stops[i].sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = note;
        sigemptyset(&action.sa_mask);
        // Interrupted reads and writes go on; the program looks at the flag between steps.
        action.sa_flags = SA_RESTART;
        sigaction(stopSignals[i], &action, nullptr);
    }
}

StopSignal::~StopSignal() {
    for (std::size_t i = 0; i < std::size(stopSignals); ++i) {
        sigaction(stopSignals[i], &previous_->stops[i], nullptr);
    }
    alarm(0);
    sigaction(SIGALRM, &previous_->onAlarm, nullptr);
    receivedSignal = 0;
}

int StopSignal::received() {
    return receivedSignal;
}

// Only calls that are safe in a signal handler: the alarm's handler ends here.
void StopSignal::endAsKilled(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // Only reached if the signal's default action does not end the process.
    _exit(128 + signal);
}
