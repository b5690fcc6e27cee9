#pragma once

#include <chrono>
#include <thread>

// Polls until `done` holds or `timeout` passes; returns whether it held.
template <typename Predicate>
bool waitUntil(std::chrono::milliseconds timeout, Predicate done) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
