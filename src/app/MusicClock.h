#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/FrameClock.h"
#include "app/HeardTimeFollower.h"

// The demo's clock: the music as it is heard, where an output tells it
// (the frames' real durations from the system's counter smooth it);
// otherwise the counter alone.
class MusicClock : public FrameClock {
public:
    // Reads where the music is heard now, in seconds; false when no output
    // tells.
    using HeardReading = std::function<bool(double& seconds)>;

    explicit MusicClock(HeardReading heard);

    void start(double seconds) override;
    void moved(double seconds) override;
    bool moreFrames() const override { return true; }
    Reading frameShown() override;

private:
    std::optional<double> heard() const;

    HeardReading heard_;
    HeardTimeFollower follower_;
    double secondsPerTick_ = 0.0;
    std::uint64_t previousTicks_ = 0;
    // Where the last move happened, until the next reading: time runs on
    // from there.
    std::optional<std::uint64_t> movedAt_;
};
