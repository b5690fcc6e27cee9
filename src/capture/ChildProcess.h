#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A program started from an argv (no shell), its standard input a pipe from
// us, its standard error kept in memory to quote from. Dropped before it
// ended, it is stopped.
class ChildProcess {
public:
    // Searches PATH for argv[0]. Returns null and sets `error` to an errno
    // value when it cannot be started (ENOENT: no such program).
    static std::unique_ptr<ChildProcess> spawn(const std::vector<std::string>& argv, int& error);

    // True when spawn would find `program` (a name without a slash) on PATH.
    static bool onPath(const std::string& program);

    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False (with errno's text) once the child stops reading.
    bool write(const void* data, std::size_t size, std::string& error);

    // Closes its input and waits: the exit status, or 128 + signal number.
    int wait();

    // Closes its input; the status as wait gives it once the child has
    // ended, nothing while it runs.
    std::optional<int> poll();

    // Closes its input, sends SIGTERM and waits; SIGKILL if it is still
    // there after a few seconds.
    void stop();

    // The last line it wrote to its standard error, not counting indented
    // lines, which continue an earlier one; empty when it wrote none.
    std::string lastErrorLine() const;

private:
    ChildProcess(pid_t pid, int input, int errors) : pid_(pid), input_(input), errors_(errors) {}
    void closeInput();
    void noteStatus(int status);

    pid_t pid_;
    int input_;
    int errors_;
    bool ended_ = false;
    int status_ = 0;
};
