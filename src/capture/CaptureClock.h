#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/FrameClock.h"

// Steps the driver through the frames of a capture, one per pass of its loop,
// so that each is drawn at exactly its time, and hands every frame over right
// after it is shown.
class CaptureClock : public FrameClock {
public:
    // Receives the index of each frame while its picture is still in the
    // output target; returns false to end the capture.
    using FrameCallback = std::function<bool(std::size_t index)>;

    // The driver starts at the first frame's time (its settings say so).
    CaptureClock(std::vector<std::uint32_t> framesMs, FrameCallback onFrame);

    // The frames lie before the end, which resolveRange checks.
    void start(std::uint32_t, std::uint32_t) override {}
    // No input reaches a capture.
    void moved(std::uint32_t) override {}
    bool moreFrames() const override;
    Reading frameShown() override;

    // Frames shown so far.
    std::size_t framesShown() const { return shown_; }

private:
    std::vector<std::uint32_t> framesMs_;
    FrameCallback onFrame_;
    std::size_t shown_ = 0;
    bool ended_ = false;
};
