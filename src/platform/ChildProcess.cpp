#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

struct SpawnActions {
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t actions;
};

// Copies of the descriptors a child gets as 3, 4, ..., numbered above those
// places: the moves then never overwrite one still to be moved, and never
// leave one in its place with its close-on-exec flag still set.
class MovedInputs {
public:
    explicit MovedInputs(const std::vector<int>& fds) {
        const int above = firstPlace + static_cast<int>(fds.size());
        for (const int fd : fds) {
            const int copy = fcntl(fd, F_DUPFD_CLOEXEC, above);
            if (copy < 0) {
                failure_ = errno;
                return;
            }
            copies_.push_back(copy);
        }
    }
    ~MovedInputs() {
        for (const int fd : copies_) {
            close(fd);
        }
    }
    MovedInputs(const MovedInputs&) = delete;
    MovedInputs& operator=(const MovedInputs&) = delete;

    // 0, or the errno of the copy that failed.
    int failure() const { return failure_; }

    void addMoves(posix_spawn_file_actions_t& actions) const {
        for (std::size_t i = 0; i < copies_.size(); ++i) {
            posix_spawn_file_actions_adddup2(&actions, copies_[i],
                                             firstPlace + static_cast<int>(i));
        }
    }

private:
    static constexpr int firstPlace = STDERR_FILENO + 1;
    std::vector<int> copies_;
    int failure_ = 0;
};

constexpr auto pollInterval = std::chrono::milliseconds(10);

// What a child wrote into a file in memory, from its start.
std::string everythingIn(int fd) {
    std::string text;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, offset);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        offset += got;
    }
    return text;
}
// How long a write waits on a full pipe before it asks again whether to give up.
constexpr int roomWaitMs = 50;

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::spawn(const std::vector<std::string>& argv, int& error,
                                                  const std::vector<int>& moreInputs) {
    const MovedInputs inputs(moreInputs);
    if (inputs.failure() != 0) {
        error = inputs.failure();
        return nullptr;
    }
    // In memory: the child's complaint may well be that the disk is full,
    // and nobody need read while it writes.
    const int output = memfd_create("child-stdout", MFD_CLOEXEC);
    if (output < 0) {
        error = errno;
        return nullptr;
    }
    const int errors = memfd_create("child-stderr", MFD_CLOEXEC);
    if (errors < 0) {
        error = errno;
        close(output);
        return nullptr;
    }
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = errno;
        close(output);
        close(errors);
        return nullptr;
    }
    // Our end only: a write on a full pipe then returns, so a stop is noticed.
    fcntl(pipeEnds[1], F_SETFL, O_NONBLOCK);
    SpawnActions spawnActions;
    posix_spawn_file_actions_adddup2(&spawnActions.actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&spawnActions.actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&spawnActions.actions, errors, STDERR_FILENO);
    inputs.addMoves(spawnActions.actions);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    const int result =
        posix_spawnp(&pid, args[0], &spawnActions.actions, nullptr, args.data(), environ);
    close(pipeEnds[0]);
    if (result != 0) {
        close(pipeEnds[1]);
        close(output);
        close(errors);
        error = result;
        return nullptr;
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid, pipeEnds[1], output, errors));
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
    close(output_);
    close(errors_);
}

ChildProcess::Written ChildProcess::write(const void* data, std::size_t size,
                                          const std::function<bool()>& giveUp, std::string& error) {
    // A child that stops reading must give EPIPE here, not end this process.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const auto* bytes = static_cast<const char*>(data);
    int failure = 0;
    bool givenUp = false;
    while (size > 0 && failure == 0 && !givenUp) {
        const ssize_t written = ::write(input_, bytes, size);
        if (written >= 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        } else if (errno == EAGAIN) {
            givenUp = giveUp();
            if (!givenUp) {
                // A signal cuts the wait short: poll is never restarted.
                pollfd room{input_, POLLOUT, 0};
                ::poll(&room, 1, roomWaitMs);
            }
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
        return Written::refused;
    }
    return givenUp ? Written::givenUp : Written::all;
}

void ChildProcess::closeInput() {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
}

void ChildProcess::noteStatus(int status) {
    ended_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int ChildProcess::wait() {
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
        if (waitpid(pid_, &status, WNOHANG) != pid_) {
            return std::nullopt;
        }
        noteStatus(status);
    }
    return status_;
}

std::optional<int> ChildProcess::waitBy(std::chrono::steady_clock::time_point deadline) {
    if (!endsBy(deadline)) {
        return std::nullopt;
    }
    return status_;
}

bool ChildProcess::endsBy(std::chrono::steady_clock::time_point deadline) {
    while (!poll()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    return true;
}

void ChildProcess::stop() {
    if (ended_ || stopped_) {
        return;
    }
    stopped_ = true;
    closeInput();
    kill(pid_, SIGTERM);
    if (!endsBy(std::chrono::steady_clock::now() + stopGrace)) {
        kill(pid_, SIGKILL);
        // One stuck in the kernel outlives even that; it is left to the system.
        endsBy(std::chrono::steady_clock::now() + killWait);
    }
}

std::string ChildProcess::output() const {
    return everythingIn(output_);
}

std::string ChildProcess::errors() const {
    return everythingIn(errors_);
}

std::string ChildProcess::lastErrorLine() const {
    const std::string text = errors();
    std::string last;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        if (!line.empty() && line[0] != ' ' && line[0] != '\t' && line != "\r") {
            last = line;
        }
        start = end + 1;
    }
    return last;
}
