#pragma once

#include "app/FrameClock.h"

// Real time from the system's monotonic counter: every frame is seen, and
// playback goes on until the driver ends it.
class SystemClock : public FrameClock {
public:
    std::uint64_t frequency() const override;
    std::uint64_t start() override;
    bool moreFrames() const override { return true; }
    bool pictureWanted() const override { return true; }
    std::uint64_t frameShown() override;
};
