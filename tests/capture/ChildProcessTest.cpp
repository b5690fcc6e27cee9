#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "WaitUntil.h"
#include "capture/ChildProcess.h"

namespace {

std::unique_ptr<ChildProcess> shell(const std::string& script) {
    int error = 0;
    auto child = ChildProcess::spawn({"sh", "-c", script}, error);
    EXPECT_TRUE(child) << error;
    return child;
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
    ASSERT_TRUE(child->write(frame.data(), frame.size(), error)) << error;
    EXPECT_EQ(child->wait(), 4);
    EXPECT_EQ(child->lastErrorLine(), "the reason");
}

TEST(ChildProcessTest, OneThatStopsReadingGivesBrokenPipe) {
    const auto child = shell("exit 3");
    ASSERT_TRUE(child);
    const std::string frame(1 << 20, 'x');
    std::string error;
    EXPECT_FALSE(child->write(frame.data(), frame.size(), error));
    EXPECT_EQ(error, "Broken pipe");
    EXPECT_EQ(child->wait(), 3);
    EXPECT_EQ(child->lastErrorLine(), "");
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
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(child->poll(), 128 + SIGKILL);
}

TEST(ChildProcessTest, AProgramThatIsNotThere) {
    int error = 0;
    EXPECT_FALSE(ChildProcess::spawn({"vurntalvek-no-such-program"}, error));
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
