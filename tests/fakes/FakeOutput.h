#pragma once

#include <cstdint>

#include "platform/Audio.h"

namespace fake {

// An output as the driver meets one, in step with the fake timer: music of
// `frames` at `rate` a second, each place it is started, moved or resumed at
// first heard `latencyMs` later, held while paused, standing still through a
// stall and going on from there after it, and at the end standing at the
// last frame with `ended` set.
class HeardOutput {
public:
    HeardOutput(std::uint64_t frames, std::uint32_t rate, std::uint32_t latencyMs);

    // What the flat audio calls ask of it.
    void play();
    void setPaused(bool paused);
    void setPositionMs(std::uint32_t ms);
    audio::Heard heard();

    // Nothing more is heard for `ms` from now.
    void stall(std::uint32_t ms);

    // The frames heard when the music was last moved (0 before any move).
    std::uint64_t heardBeforeLastMove() const { return heardBeforeMove_; }

private:
    // Everything heard up to now counts; it goes on from `frame` after `quietMs`.
    void restartAt(std::uint64_t frame, std::uint64_t quietTicks);
    void catchUp();

    std::uint64_t frames_;
    std::uint32_t rate_;
    std::uint64_t latencyTicks_;
    bool paused_ = false;
    // Heard: `from_`, and as much again as `playedTicks_` play.
    std::uint64_t from_ = 0;
    std::uint64_t playedTicks_ = 0;
    std::uint64_t lastTicks_ = 0;
    // Nothing moves before this.
    std::uint64_t quietUntil_ = 0;
    std::uint64_t heardBeforeMove_ = 0;
};

}  // namespace fake
