#pragma once

#include <chrono>
#include <thread>

namespace audio_test {

// Polls until `done` holds or two seconds pass; returns whether it held.
// Only the upper bound is real time: the usual wait is a few buffers.
template <typename Predicate>
bool waitFor(Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace audio_test
