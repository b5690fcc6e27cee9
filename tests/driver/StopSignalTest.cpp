#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

#include "platform/StopSignal.h"

// A program stuck where it cannot look at the flag still ends once the grace
// after a stop signal has passed, as killed by that signal.
namespace {

using Clock = std::chrono::steady_clock;

// A child that notes stop signals with a grace of one second and then blocks
// in a read that nothing will ever answer; killed when the test leaves it.
class BlockedChild {
public:
    explicit BlockedChild(bool ignoreSigintAtStart) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(never_), 0);
        pid_ = fork();
        if (pid_ == 0) {
            if (ignoreSigintAtStart) {
                std::signal(SIGINT, SIG_IGN);
            }
            const StopSignal stopSignal(1);
            char byte = 'r';
            (void)!write(ready[1], &byte, 1);
            // Restarted after the handler: only the grace's end gets it out.
            (void)!read(never_[0], &byte, 1);
            _exit(0);
        }
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        close(ready[1]);
    }

    ~BlockedChild() {
        if (!ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(never_[0]);
        close(never_[1]);
    }

    BlockedChild(const BlockedChild&) = delete;
    BlockedChild& operator=(const BlockedChild&) = delete;

    // Sends `signal` and waits up to `seconds` for the child to end: its wait
    // status and how long it took, or nothing while it still runs.
    std::optional<std::pair<int, double>> stop(int signal, double seconds) {
        const Clock::time_point sent = Clock::now();
        kill(pid_, signal);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() - sent > std::chrono::duration<double>(seconds)) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ended_ = true;
        return std::make_pair(status, std::chrono::duration<double>(Clock::now() - sent).count());
    }

private:
    pid_t pid_ = -1;
    int never_[2] = {-1, -1};
    bool ended_ = false;
};

TEST(StopSignalTest, ABlockedProgramEndsAsKilledOnceTheGraceHasPassed) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        BlockedChild child(false);
        const auto ended = child.stop(signal, 10.0);
        ASSERT_TRUE(ended) << "still running 10 s after the signal";
        const auto [status, seconds] = *ended;
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_GE(seconds, 0.9) << "the program had no time to end on its own";
        EXPECT_LT(seconds, 2.0);
    }
}

TEST(StopSignalTest, ASignalIgnoredAtTheStartStaysIgnored) {
    BlockedChild child(true);
    EXPECT_FALSE(child.stop(SIGINT, 2.5)) << "SIGINT ended it though it was ignored";
}

}  // namespace
