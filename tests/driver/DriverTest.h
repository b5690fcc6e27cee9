#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakePlatform.h"

// Resets the fakes before each test; the log then holds only that test's calls.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override { fake::reset(); }

    // A clock of 1000 ticks per second moving `msPerFrame` per frame.
    static void stepClock(std::uint64_t msPerFrame) {
        fake::timerState().frequency = 1000;
        fake::timerState().stepPerFrame = msPerFrame;
    }

    // Runs `action` inside the given swaps (1-based), as input arriving then.
    static void onSwaps(std::vector<int> swaps, std::function<void()> action) {
        auto count = std::make_shared<int>(0);
        fake::windowState().onSwap = [=] {
            ++*count;
            if (std::find(swaps.begin(), swaps.end(), *count) != swaps.end()) {
                action();
            }
        };
    }

    static void press(int key) {
        fake::windowState().key(key, window::press);
        fake::windowState().key(key, window::release);
    }

    // The log without the window and renderer calls: what the parts and the
    // music saw, in order.
    static std::vector<std::string> partAndMusicCalls() {
        std::vector<std::string> calls;
        for (const std::string& entry : fake::log()) {
            if (entry.rfind("window.", 0) != 0 && entry.rfind("renderer.", 0) != 0) {
                calls.push_back(entry);
            }
        }
        return calls;
    }

    static std::vector<std::string> callsSince(const std::string& first) {
        std::vector<std::string> calls = partAndMusicCalls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i] == first) {
                return {calls.begin() + static_cast<std::ptrdiff_t>(i), calls.end()};
            }
        }
        return {};
    }
};
