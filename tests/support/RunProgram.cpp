/*
 * Runs a program until it ends or a deadline passes and returns its exit status, output and error
 * output. An empty argv, a failed start or a timeout each throw.
 */
#include "RunProgram.h"

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/ChildProcess.h"

ProgramResult runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    if (argv.empty()) {
        throw std::invalid_argument("runProgram needs at least the program's name");
    }
    // The deadline is fixed before spawning, so start-up time counts toward the timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int error = 0;
    const std::unique_ptr<ChildProcess> child = ChildProcess::spawn(argv, error);
    if (!child) {
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    }
    // Its input closed at once: it reads an empty one.
    const std::optional<int> status = child->waitBy(deadline);
    if (!status) {
        // The timed-out child is stopped before the error is thrown, so it is not left running.
        child->stop();
        throw std::runtime_error(argv[0] + " did not end within " +
                                 std::to_string(timeout.count()) + " ms; it was killed");
    }
    return {*status, child->output(), child->errors()};
}
