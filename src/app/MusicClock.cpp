#include "app/MusicClock.h"

#include <algorithm>
#include <utility>

#include "platform/MusicLength.h"
#include "platform/Timer.h"

MusicClock::MusicClock(HeardReading heard) : heard_(std::move(heard)) {}

void MusicClock::start(std::uint32_t ms, std::uint32_t endMs) {
    endMs_ = endMs;
    secondsPerTick_ = 1.0 / static_cast<double>(timer::frequency());
    previousTicks_ = timer::ticks();
    follower_.restart(ms);
    movedAt_.reset();
}

// A move by input in a frame drops what was left of that frame, a turn of the
// loop between frames drops nothing.
void MusicClock::moved(std::uint32_t ms) {
    follower_.restart(ms);
    movedAt_ = timer::ticks();
}

FrameClock::Reading MusicClock::frameShown() {
    const std::uint64_t ticks = timer::ticks();
    const auto elapsed = static_cast<std::int64_t>(ticks - previousTicks_);
    previousTicks_ = ticks;
    const double frameSeconds = static_cast<double>(elapsed) * secondsPerTick_;
    const double sinceMove =
        movedAt_ ? static_cast<double>(ticks - *movedAt_) * secondsPerTick_ : frameSeconds;
    movedAt_.reset();
    const std::optional<audio::Heard> heard = this->heard();
    const std::optional<double> heardMs =
        heard ? std::optional<double>(musicMs(heard->frames, heard->rate)) : std::nullopt;
    const double shownMs = follower_.follow(sinceMove * 1000.0, heardMs);
    // Heard, the end is the music's; without, the counter's.
    const bool ended = heard ? heard->ended || *heardMs >= endMs_ : shownMs >= endMs_;
    if (ended || endMs_ == 0) {
        return {frameSeconds, endMs_};
    }
    // A picture ahead of the music waits short of the end for the music to get there.
    return {frameSeconds,
            static_cast<std::uint32_t>(std::min(shownMs, static_cast<double>(endMs_ - 1)))};
}

std::optional<audio::Heard> MusicClock::heard() const {
    audio::Heard heard;
    if (heard_ && heard_(heard)) {
        return heard;
    }
    return std::nullopt;
}
