#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/FrameClock.h"
#include "app/HeardTimeFollower.h"
#include "platform/Audio.h"

// The demo's clock: the music as it is heard, where an output tells it
// (the frames' real durations from the system's counter smooth it);
// otherwise the counter alone. The end comes when the music is heard at it,
// or has ended, as the output says.
class MusicClock : public FrameClock {
public:
    // Reads where the music is heard now; false when no output tells.
    using HeardReading = std::function<bool(audio::Heard& heard)>;

    explicit MusicClock(HeardReading heard);

    void start(std::uint32_t ms, std::uint32_t endMs) override;
    void moved(std::uint32_t ms) override;
    bool moreFrames() const override { return true; }
    Reading frameShown() override;

private:
    std::optional<audio::Heard> heard() const;

    HeardReading heard_;
    HeardTimeFollower follower_;
    std::uint32_t endMs_ = 0;
    double secondsPerTick_ = 0.0;
    std::uint64_t previousTicks_ = 0;
    // Where the last move happened, until the next reading: time runs on
    // from there.
    std::optional<std::uint64_t> movedAt_;
};
