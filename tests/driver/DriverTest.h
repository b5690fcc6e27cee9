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

    // Hands `event` to the window's handler, as the window does inside a swap.
    static void deliver(const window::Event& event) { fake::windowState().handler(event); }

    static void key(int key, int action) {
        window::Event event{window::Event::Kind::key};
        event.key = key;
        event.action = action;
        deliver(event);
    }

    static void press(int key) {
        DriverTest::key(key, window::press);
        DriverTest::key(key, window::release);
    }

    static void button(int button, int action) {
        window::Event event{window::Event::Kind::button};
        event.button = button;
        event.action = action;
        deliver(event);
    }

    // The cursor moves to (x, y), in screen coordinates.
    static void moveTo(int x, int y) {
        fake::windowState().mouseX = x;
        fake::windowState().mouseY = y;
        window::Event event{window::Event::Kind::move};
        event.x = x;
        event.y = y;
        deliver(event);
    }

    // A left click at `x` across the window.
    static void clickAt(int x) {
        fake::windowState().mouseX = x;
        button(window::mouseButtonLeft, window::press);
        button(window::mouseButtonLeft, window::release);
    }

    static void resize(int width, int height) {
        window::Event event{window::Event::Kind::resize};
        event.width = width;
        event.height = height;
        deliver(event);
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
