/*
 * Implements HeardOutput's clock. Time is counted in fake timer ticks and turned into frames only
 * when heard() is asked. Each change first calls catchUp to credit the ticks played so far under
 * the old state, and then restartAt sets a new starting frame and a quiet span before anything
 * more is heard.
 */
#include "FakeOutput.h"

#include <algorithm>

#include "FakePlatform.h"

namespace fake {
namespace {

// Converts milliseconds to ticks at the current frequency, truncating; at 1000 ticks a second, 80
// ms is 80 ticks.
std::uint64_t ticksOf(std::uint64_t ms) {
    return ms * timerState().frequency / 1000;
}

}  // namespace

HeardOutput::HeardOutput(std::uint64_t frames, std::uint32_t rate, std::uint32_t latencyMs)
    : frames_(frames), rate_(rate), latencyTicks_(ticksOf(latencyMs)) {}

void HeardOutput::play() {
    paused_ = false;
    restartAt(0, latencyTicks_);
}

void HeardOutput::setPaused(bool paused) {
    catchUp();
    if (paused_ && !paused) {
        restartAt(heard().frames, latencyTicks_);
    }
    paused_ = paused;
}

// A seek to 1500 ms at 44100 a second starts from frame 66150, or from the last frame if the music
// is shorter.
void HeardOutput::setPositionMs(std::uint32_t ms) {
    catchUp();
    heardBeforeMove_ = heard().frames;
    // As the channel counts a seek, clamped to the end.
    restartAt(std::min(std::uint64_t{ms} * rate_ / 1000, frames_), latencyTicks_);
}

void HeardOutput::stall(std::uint32_t ms) {
    catchUp();
    restartAt(heard().frames, ticksOf(ms));
}

audio::Heard HeardOutput::heard() {
    catchUp();
    // With from_ at 0, 500 played ticks, a rate of 48000 and a frequency of 1000, the count is
    // 24000 frames; it reports ended once the count reaches frames_.
    const std::uint64_t frames =
        std::min(from_ + playedTicks_ * rate_ / timerState().frequency, frames_);
    return {frames, rate_, frames >= frames_};
}

void HeardOutput::restartAt(std::uint64_t frame, std::uint64_t quietTicks) {
    from_ = frame;
    playedTicks_ = 0;
    lastTicks_ = timerState().now;
    // Keeps the later quiet end, so a move during a stall does not cut the stall short.
    quietUntil_ = std::max(quietUntil_, lastTicks_ + quietTicks);
}

void HeardOutput::catchUp() {
    const std::uint64_t now = timerState().now;
    // Only ticks after both the last catch-up and the end of the quiet span count, and none count
    // while paused.
    const std::uint64_t from = std::max(lastTicks_, quietUntil_);
    if (!paused_ && now > from) {
        playedTicks_ += now - from;
    }
    lastTicks_ = std::max(lastTicks_, now);
}

}  // namespace fake
