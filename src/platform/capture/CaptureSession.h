#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Configures the capture implementation of the platform layers: the window
// reports the capture size and hands over each frame drawn, the timer steps
// through the frame times, so the driver renders exactly those frames.
namespace capture {

// One frame the driver draws, at a demo time in milliseconds. Frames that are
// not kept only carry the driver through its rows; they are drawn with the
// rasterizer off.
struct FrameTime {
    std::uint32_t ms;
    bool kept;
};

// Receives the index (among kept frames) of each kept frame right after it is
// drawn; returns false to end the capture there.
using KeptFrameCallback = std::function<bool(std::size_t keptIndex)>;

// Before the window opens: the size reported to its size callback.
void setSize(int width, int height);

// With the GL context current, before the driver runs: the frames to draw, in
// order; the first must be at 0 ms, where the driver starts.
void setFrames(std::vector<FrameTime> frames, KeptFrameCallback onKept);

// Frames handed over by the window so far, kept or not.
std::size_t framesDrawn();

}  // namespace capture
