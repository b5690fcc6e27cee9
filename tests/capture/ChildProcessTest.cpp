#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "WaitUntil.h"
#include "platform/ChildProcess.h"

namespace {

std::unique_ptr<ChildProcess> shell(const std::string& script) {
    int error = 0;
    auto child = ChildProcess::spawn({"sh", "-c", script}, error);
    EXPECT_TRUE(child) << error;
    return child;
}

bool never() {
    return false;
}

// Waits until the child has set up what comes before it says `line`.
bool says(const ChildProcess& child, const std::string& line) {
    return waitUntil(std::chrono::seconds(20), [&] { return child.lastErrorLine() == line; });
}

TEST(ChildProcessTest, QuotesTheLastLineOfItsComplaint) {
    const auto child = shell(
        "cat >/dev/null; echo 'first' >&2; echo 'the reason' >&2; "
        "echo '    Last message repeated 2 times' >&2; exit 4");
    ASSERT_TRUE(child);
    const std::string frame = "frame";
    std::string error;
    ASSERT_EQ(child->write(frame.data(), frame.size(), never, error), ChildProcess::Written::all)
        << error;
    EXPECT_EQ(child->wait(), 4);
    EXPECT_EQ(child->lastErrorLine(), "the reason");
}

TEST(ChildProcessTest, OneThatStopsReadingGivesBrokenPipe) {
    const auto child = shell("exit 3");
    ASSERT_TRUE(child);
    const std::string frame(1 << 20, 'x');
    std::string error;
    EXPECT_EQ(child->write(frame.data(), frame.size(), never, error),
              ChildProcess::Written::refused);
    EXPECT_EQ(error, "Broken pipe");
    EXPECT_EQ(child->wait(), 3);
    EXPECT_EQ(child->lastErrorLine(), "");
}

TEST(ChildProcessTest, ASlowReaderGetsEveryByte) {
    // Far more than a pipe holds, so the write waits for room many times.
    const auto child = shell("sleep 0.5; wc -c >&2");
    ASSERT_TRUE(child);
    const std::string data(4 << 20, 'x');
    std::string error;
    ASSERT_EQ(child->write(data.data(), data.size(), never, error), ChildProcess::Written::all)
        << error;
    EXPECT_EQ(child->wait(), 0);
    EXPECT_EQ(child->lastErrorLine(), std::to_string(data.size()));
}

TEST(ChildProcessTest, AWriteToOneThatNeverReadsGivesUpWhenAsked) {
    const auto child = shell("echo ready >&2; exec sleep 60");
    ASSERT_TRUE(child);
    ASSERT_TRUE(says(*child, "ready"));
    const auto start = std::chrono::steady_clock::now();
    const auto askAfter = std::chrono::milliseconds(300);
    int asked = 0;
    const auto giveUp = [&] {
        ++asked;
        return std::chrono::steady_clock::now() - start >= askAfter;
    };
    const std::string frame(1 << 20, 'x');
    std::string error;
    EXPECT_EQ(child->write(frame.data(), frame.size(), giveUp, error),
              ChildProcess::Written::givenUp);
    EXPECT_LT(std::chrono::steady_clock::now() - start, askAfter + std::chrono::milliseconds(500));
    // Asked again and again while the pipe stayed full, not once at the start.
    EXPECT_GE(asked, 3);
    EXPECT_EQ(child->poll(), std::nullopt);
}

TEST(ChildProcessTest, PollTellsNothingUntilItHasEnded) {
    const auto child = shell("sleep 1; exit 5");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->poll(), std::nullopt);
    std::optional<int> status;
    waitUntil(std::chrono::seconds(20), [&] { return (status = child->poll()).has_value(); });
    EXPECT_EQ(status, 5);
}

TEST(ChildProcessTest, StopEndsItWithSigtermAndWaits) {
    // Never reads its input, so closing that alone would not end it.
    const auto child = shell("trap 'exit 7' TERM; echo ready >&2; while :; do sleep 0.1; done");
    ASSERT_TRUE(child);
    ASSERT_TRUE(says(*child, "ready"));
    child->stop();
    EXPECT_EQ(child->poll(), 7);
}

TEST(ChildProcessTest, StopKillsOneThatIgnoresSigterm) {
    const auto child = shell("trap '' TERM; echo ready >&2; exec sleep 60");
    ASSERT_TRUE(child);
    ASSERT_TRUE(says(*child, "ready"));
    const auto start = std::chrono::steady_clock::now();
    child->stop();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, ChildProcess::stopGrace);
    EXPECT_LT(took, ChildProcess::stopGrace + ChildProcess::killWait);
    EXPECT_EQ(child->poll(), 128 + SIGKILL);
}

// A file in memory holding `text`, read from its start, closed on exec, and
// numbered 10 or above, out of the way of the places a test chooses.
int memoryFile(const std::string& text) {
    const int fd = memfd_create("input", MFD_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    lseek(fd, 0, SEEK_SET);
    const int placed = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return placed;
}

// Keeps what lies at descriptor `fd`, if anything, aside while it lives, so a
// test may put its own there; puts it back at the end.
class SetAside {
public:
    explicit SetAside(int fd)
        : fd_(fd), flags_(fcntl(fd, F_GETFD)), copy_(flags_ < 0 ? -1 : fcntl(fd, F_DUPFD, 10)) {}
    ~SetAside() {
        if (copy_ < 0) {
            close(fd_);
            return;
        }
        dup3(copy_, fd_, (flags_ & FD_CLOEXEC) != 0 ? O_CLOEXEC : 0);
        close(copy_);
    }
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;

private:
    int fd_;
    int flags_;
    int copy_;
};

TEST(ChildProcessTest, MoreInputsArriveAsDescriptorsFromThree) {
    // Ours lie where the child's go, crossed and closed on exec: a naive move
    // would overwrite one with the other, or leave one closed in the child.
    const SetAside three(3);
    const SetAside four(4);
    const int first = memoryFile("first");
    const int second = memoryFile("second");
    ASSERT_EQ(dup3(first, 4, O_CLOEXEC), 4);
    ASSERT_EQ(dup3(second, 3, O_CLOEXEC), 3);
    close(first);
    close(second);
    int error = 0;
    const auto child =
        ChildProcess::spawn({"sh", "-c", "echo \"$(cat <&3) $(cat <&4)\" >&2"}, error, {4, 3});
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(child->wait(), 0);
    EXPECT_EQ(child->lastErrorLine(), "first second");
}

TEST(ChildProcessTest, AProgramThatIsNotThere) {
    int error = 0;
    EXPECT_FALSE(ChildProcess::spawn({"vurntalvek-no-such-program"}, error));
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
