#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A program started from an argv (no shell), its standard input a pipe from
// us, its standard output and error kept in memory to read or quote from.
// Dropped before it ended, it is stopped.
class ChildProcess {
public:
    // Searches PATH for argv[0]; the child gets `moreInputs` as its
    // descriptors 3, 4, ... Returns null and sets `error` to an errno value
    // when it cannot be started (ENOENT: no such program).
    static std::unique_ptr<ChildProcess> spawn(const std::vector<std::string>& argv, int& error,
                                               const std::vector<int>& moreInputs = {});

    // True when spawn would find `program` (a name without a slash) on PATH.
    static bool onPath(const std::string& program);

    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    enum class Written { all, refused, givenUp };

    // Writes all of `data` to its input, waiting while the pipe is full and
    // asking `giveUp` a few times a second meanwhile. `refused` (with errno's
    // text in `error`) once the child stops reading, `givenUp` when `giveUp`
    // said so before everything went.
    Written write(const void* data, std::size_t size, const std::function<bool()>& giveUp,
                  std::string& error);

    // Closes its input and waits: the exit status, or 128 + signal number.
    int wait();

    // Closes its input; the status as wait gives it once the child has
    // ended, nothing while it runs.
    std::optional<int> poll();

    // Closes its input and waits until `deadline` at most: the status as
    // wait gives it, nothing when it still runs then.
    std::optional<int> waitBy(std::chrono::steady_clock::time_point deadline);

    // Closes its input, sends SIGTERM and waits; SIGKILL if it is still there
    // after stopGrace, then waits at most killWait more. Returns within
    // about stopGrace + killWait whatever the child does.
    void stop();

    // Short, so a stop signal ends the capture within a few seconds even
    // when ffmpeg hangs; ffmpeg's output is thrown away then anyway.
    static constexpr std::chrono::milliseconds stopGrace{2000};
    static constexpr std::chrono::milliseconds killWait{1000};

    // Everything it wrote to its standard output, and to its standard error.
    std::string output() const;
    std::string errors() const;

    // The last line it wrote to its standard error, not counting indented
    // lines, which continue an earlier one; empty when it wrote none.
    std::string lastErrorLine() const;

private:
    ChildProcess(pid_t pid, int input, int output, int errors)
        : pid_(pid), input_(input), output_(output), errors_(errors) {}
    void closeInput();
    void noteStatus(int status);
    // Polls for its end until `deadline`; whether it ended.
    bool endsBy(std::chrono::steady_clock::time_point deadline);

    pid_t pid_;
    int input_;
    int output_;
    int errors_;
    bool ended_ = false;
    bool stopped_ = false;
    int status_ = 0;
};
