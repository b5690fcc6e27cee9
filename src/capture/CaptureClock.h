#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/FrameClock.h"
#include "capture/FrameTimes.h"

// Steps the driver through the frames of a capture, one per pass of its loop,
// so that each is drawn at exactly its time, and hands every kept frame over
// right after it is shown.
class CaptureClock : public FrameClock {
public:
    // Receives the index (among kept frames) of each kept frame while its
    // picture is still in the output target; returns false to end the capture.
    using KeptFrameCallback = std::function<bool(std::size_t keptIndex)>;

    // The first frame must be at 0 ms, where the driver starts.
    CaptureClock(std::vector<FrameTime> frames, KeptFrameCallback onKept);

    std::uint64_t frequency() const override;
    std::uint64_t start() override;
    bool moreFrames() const override;
    bool pictureWanted() const override;
    std::uint64_t frameShown() override;

    // Frames shown so far, kept or not.
    std::size_t framesShown() const { return shown_; }

private:
    std::uint64_t ticksOf(std::size_t frame) const;

    std::vector<FrameTime> frames_;
    KeptFrameCallback onKept_;
    std::size_t shown_ = 0;
    std::size_t kept_ = 0;
    bool ended_ = false;
};
