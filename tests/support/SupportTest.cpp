#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Files.h"
#include "Psnr.h"
#include "RunProgram.h"
#include "TempFolder.h"
#include "WaitUntil.h"

// The helpers every other test leans on: a fault here would show as a hang or
// as a wrong verdict somewhere else.
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

ProgramResult shell(const std::string& script, std::chrono::milliseconds timeout = 20s) {
    return runProgram({"sh", "-c", script}, timeout);
}

TEST(RunProgram, KeepsTheTwoStreamsApartWithTheExitStatus) {
    const ProgramResult run = shell("echo out; echo err >&2; echo more; exit 3");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "out\nmore\n");
    EXPECT_EQ(run.err, "err\n");
}

TEST(RunProgram, ReadsBothStreamsWhileTheProgramWrites) {
    // More than a pipe holds, on stderr first: reading stdout to its end before
    // stderr would leave both sides waiting.
    const ProgramResult run = shell("head -c 300000 /dev/zero >&2; head -c 200000 /dev/zero");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err.size(), 300000u);
    EXPECT_EQ(run.out.size(), 200000u);
}

TEST(RunProgram, GivesTheProgramAnEmptyInput) {
    const ProgramResult run = shell("cat; echo end");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "end\n");
}

TEST(RunProgram, ASignalCountsAsAShellCountsIt) {
    EXPECT_EQ(shell("kill -TERM $$").status, 128 + SIGTERM);
}

TEST(RunProgram, AProgramThatIsNotThereCannotStart) {
    try {
        runProgram({"vurntalvek-no-such-program"}, 20s);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot start vurntalvek-no-such-program: No such file or directory");
    }
}

// Whether it holds its output open or has closed it, a program past its
// deadline is killed and reaped, and the call says so.
TEST(RunProgram, AProgramPastItsDeadlineIsKilled) {
    const TempFolder folder("vurntalvek-support");
    const std::string pidFile = folder.file("pid");
    for (const char* rest : {"exec sleep 60", "exec >&- 2>&-; exec sleep 60"}) {
        SCOPED_TRACE(rest);
        try {
            shell("echo $$ >" + pidFile + "; " + rest, 1500ms);
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), "sh did not end within 1500 ms; it was killed");
        }
        const pid_t pid = std::stoi(readFile(pidFile));
        EXPECT_EQ(kill(pid, 0), -1) << "process " << pid << " is still there";
        EXPECT_EQ(errno, ESRCH);
    }
}

TEST(TempFolder, IsNewAndGoesWithEverythingInIt) {
    fs::path kept;
    {
        const TempFolder first("vurntalvek-support");
        const TempFolder second("vurntalvek-support");
        EXPECT_NE(first.path(), second.path());
        EXPECT_TRUE(fs::is_directory(first.path()));
        EXPECT_TRUE(fs::is_empty(first.path()));
        EXPECT_EQ(first.path().filename().string().rfind("vurntalvek-support-", 0), 0u);
        fs::create_directory(first.path() / "inner");
        writeFile(first.file("inner/file"), "bytes");
        EXPECT_EQ(readFile(first.file("inner/file")), "bytes");
        kept = first.path();
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(Files, AFileThatIsNotThereCannotBeRead) {
    const TempFolder folder("vurntalvek-support");
    EXPECT_THROW(readFile(folder.file("missing")), std::runtime_error);
    EXPECT_THROW(writeFile(folder.file("missing/file"), "x"), std::runtime_error);
}

TEST(WaitUntil, GivesUpAtTheDeadline) {
    int calls = 0;
    EXPECT_FALSE(waitUntil(50ms, [&] { return ++calls < 0; }));
    EXPECT_GT(calls, 1);
    EXPECT_TRUE(waitUntil(50ms, [&] { return ++calls > 3; }));
}

TEST(Psnr, CountsTheColourChannelsAndLeavesAlphaOut) {
    const std::vector<std::uint8_t> black = {0, 0, 0, 255, 0, 0, 0, 255};
    EXPECT_EQ(psnr(black, black), INFINITY);
    EXPECT_EQ(psnr(black, {0, 0, 0, 0, 0, 0, 0, 17}), INFINITY);
    // One of six colour values off by all 255 levels: the mean square is 255² / 6.
    EXPECT_DOUBLE_EQ(psnr(black, {0, 255, 0, 255, 0, 0, 0, 255}), 10.0 * std::log10(6.0));
    // Off by 1 everywhere: 20 log10(255).
    EXPECT_DOUBLE_EQ(psnr(black, {1, 1, 1, 255, 1, 1, 1, 255}), 20.0 * std::log10(255.0));
}

}  // namespace
