#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

// One line on a terminal, redrawn after each frame: frames done of the total,
// frames per second and the time left. Silent when the stream is not a terminal.
class ProgressBar {
public:
    ProgressBar(std::FILE* stream, std::uint64_t total);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(std::uint64_t done);

private:
    std::FILE* stream_;
    std::uint64_t total_;
    bool enabled_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
};

// The text of the line, without the carriage return.
std::string progressLine(std::uint64_t done, std::uint64_t total, double elapsedSeconds);
