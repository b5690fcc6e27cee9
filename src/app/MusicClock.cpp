#include "app/MusicClock.h"

#include <utility>

#include "platform/Timer.h"

MusicClock::MusicClock(HeardReading heard) : heard_(std::move(heard)) {}

void MusicClock::start(double seconds) {
    secondsPerTick_ = 1.0 / static_cast<double>(timer::frequency());
    previousTicks_ = timer::ticks();
    follower_.restart(seconds);
    movedAt_.reset();
}

// A move by input in a frame drops what was left of that frame, a turn of the
// loop between frames drops nothing.
void MusicClock::moved(double seconds) {
    follower_.restart(seconds);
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
    return {frameSeconds, follower_.follow(sinceMove, heard())};
}

std::optional<double> MusicClock::heard() const {
    double seconds = 0.0;
    if (heard_ && heard_(seconds)) {
        return seconds;
    }
    return std::nullopt;
}
