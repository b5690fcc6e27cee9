#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// A program started from an argv (no shell), its standard input a pipe from
// us. The destructor closes the pipe and waits for it.
class ChildProcess {
public:
    // Searches PATH for argv[0]. Returns null and sets `error` to an errno
    // value when it cannot be started (ENOENT: no such program).
    static std::unique_ptr<ChildProcess> spawn(const std::vector<std::string>& argv, int& error);

    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // False (with errno's text) once the child stops reading.
    bool write(const void* data, std::size_t size, std::string& error);

    // Closes its input and waits: the exit status, or 128 + signal number.
    int wait();

private:
    ChildProcess(pid_t pid, int input) : pid_(pid), input_(input) {}
    void closeInput();

    pid_t pid_;
    int input_;
    bool waited_ = false;
    int status_ = 0;
};
