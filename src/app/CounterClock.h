#pragma once

#include <cstdint>
#include <optional>

#include "app/FrameClock.h"

// Real time from the system's monotonic counter: the presentation's time
// moves as much as the counter between frames, and playback goes on until the
// driver ends it.
class CounterClock : public FrameClock {
public:
    void start(double seconds) override;
    void moved(double seconds) override;
    bool moreFrames() const override { return true; }
    Reading frameShown() override;

private:
    double secondsPerTick_ = 0.0;
    std::uint64_t previousTicks_ = 0;
    double seconds_ = 0.0;
    // Where the last move happened, until the next reading.
    std::optional<std::uint64_t> movedAt_;
};
