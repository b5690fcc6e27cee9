#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FakeOutput.h"
#include "platform/Window.h"

// Stand-ins for the window, timer, audio and renderer layers, linked into the
// driver tests in place of the real ones. Every call is appended to one log so
// that tests can check the order across layers and scenes.
namespace fake {

std::vector<std::string>& log();

struct WindowState {
    bool initSucceeds = true;
    bool openSucceeds = true;
    bool glLoads = true;
    bool open = false;
    int framebufferWidth = 1280;
    int framebufferHeight = 720;
    // In screen coordinates, the unit of cursor positions.
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    // Whether the window brings up a smaller buffer (drawInto), and the
    // buffer's size as last asked.
    bool bringsUp = false;
    int bufferWidth = 0;
    int bufferHeight = 0;
    int mouseX = 0;
    int mouseY = 0;
    int leftButton = window::release;
    std::vector<std::string> titles;
    // The longest wait of each swapBuffersAndWait, in seconds.
    std::vector<double> waits;
    // Each handleEventsFor's seconds; they pass on the fake timer only when
    // `waitsPass` says so.
    std::vector<double> eventWaits;
    bool waitsPass = false;
    int refreshRate = 0;
    // Runs inside swapBuffers, where input is delivered.
    std::function<void()> onSwap;

    // Where the input goes, as the window hands it over.
    window::EventHandler handler;
};
WindowState& windowState();

struct TimerState {
    std::uint64_t frequency = 1000;
    std::uint64_t now = 0;
    // Added in every swap, before the input is handled: each frame takes
    // this many ticks.
    std::uint64_t stepPerFrame = 0;
};
TimerState& timerState();

struct AudioState {
    bool soundLoads = true;
    std::uint32_t lengthMs = 0;
    bool paused = false;
    std::uint32_t positionMs = 0;
    // The output that tells where the music is heard: unset, none does.
    std::optional<HeardOutput> output;
};
AudioState& audioState();

struct RendererState {
    int largestSide = 16384;
};
RendererState& rendererState();

// Clears the log and every state back to its defaults.
void reset();

}  // namespace fake
