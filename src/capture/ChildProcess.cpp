/*
 * Runs a helper program that is fed through a pipe on its stdin, with its stderr kept in an
 * in-memory file. spawn starts it and write feeds it. wait or poll reaps it after closing its
 * input, and stop asks it to end before killing it. ended_ and status_ keep the result so the
 * child is reaped only once, and the destructor stops it before closing the error file.
 */
#include "capture/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// Owns the posix_spawn file actions, so they are destroyed on every return from spawn.
struct SpawnActions {
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t actions;
};

constexpr auto stopGrace = std::chrono::seconds(5);
constexpr auto pollInterval = std::chrono::milliseconds(10);

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::spawn(const std::vector<std::string>& argv,
                                                  int& error) {
    // In memory: the child's complaint may well be that the disk is full.
    const int errors = memfd_create("child-stderr", MFD_CLOEXEC);
    if (errors < 0) {
        error = errno;
        return nullptr;
    }
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = errno;
        close(errors);
        return nullptr;
    }
    SpawnActions spawnActions;
    // The child gets the pipe's read end as stdin and the memory file as stderr. These dup2 copies
    // are not close-on-exec, unlike the originals.
    posix_spawn_file_actions_adddup2(&spawnActions.actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&spawnActions.actions, errors, STDERR_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int result =
        posix_spawnp(&pid, args[0], &spawnActions.actions, nullptr, args.data(), environ);
    // The read end is closed here on every path. Once the child is gone no reader is left, and
    // writes fail with EPIPE.
    close(pipeEnds[0]);
    if (result != 0) {
        close(pipeEnds[1]);
        close(errors);
        error = result;
        return nullptr;
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid, pipeEnds[1], errors));
}

bool ChildProcess::onPath(const std::string& program) {
    // Without PATH, posix_spawnp searches the system's default.
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/bin:/usr/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        struct stat info {};
        // Only regular files that this process may execute count. A folder or a non-executable
        // file with the same name is passed over.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        if (end == std::string::npos) {
            return false;
        }
        start = end + 1;
    }
}

ChildProcess::~ChildProcess() {
    stop();
    close(errors_);
}

bool ChildProcess::write(const void* data, std::size_t size, std::string& error) {
    // A child that stops reading must give EPIPE here, not end this process.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    // With SIGPIPE blocked in this thread, a write to a closed pipe fails with EPIPE. The earlier
    // mask is put back on every path.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const auto* bytes = static_cast<const char*>(data);
    int failure = 0;
    // Keeps writing after partial writes and EINTR until every byte is out or another error stops
    // it.
    while (size > 0 && failure == 0) {
        const ssize_t written = ::write(input_, bytes, size);
        if (written >= 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        } else if (errno != EINTR) {
            failure = errno;
        }
    }
    if (failure == EPIPE) {
        // Takes the pending signal so it is not delivered once unblocked.
        const timespec now{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (failure != 0) {
        error = std::strerror(failure);
        return false;
    }
    return true;
}

void ChildProcess::closeInput() {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
}

void ChildProcess::noteStatus(int status) {
    ended_ = true;
    // A child ended by a signal reports 128 plus the signal number, as shells do, so SIGKILL gives
    // 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int ChildProcess::wait() {
    // Closing the input first lets a child that reads until the end of its input finish, so the
    // wait does not hang on it.
    closeInput();
    if (!ended_) {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        noteStatus(status);
    }
    return status_;
}

std::optional<int> ChildProcess::poll() {
    closeInput();
    if (!ended_) {
        int status = 0;
        // While the child runs, waitpid with WNOHANG returns 0. Any answer other than its pid
        // leaves it counted as running.
        if (waitpid(pid_, &status, WNOHANG) != pid_) {
            return std::nullopt;
        }
        noteStatus(status);
    }
    return status_;
}

void ChildProcess::stop() {
    if (ended_) {
        return;
    }
    closeInput();
    // Sends SIGTERM, then polls every 10 ms for up to 5 s. Only a child still running after that
    // gets SIGKILL and a blocking wait.
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + stopGrace;
    while (!poll() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(pollInterval);
    }
    if (!ended_) {
        kill(pid_, SIGKILL);
        wait();
    }
}

std::string ChildProcess::lastErrorLine() const {
    std::string text;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        // pread from offset 0 reads the whole file, whatever the child's write position is.
        const ssize_t got = pread(errors_, buffer, sizeof buffer, offset);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    std::string last;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        // Empty lines, indented lines and bare carriage returns are skipped, so an indented
        // continuation never replaces the message line above it.
        if (!line.empty() && line[0] != ' ' && line[0] != '\t' && line != "\r") {
            last = line;
        }
        start = end + 1;
    }
    return last;
}
