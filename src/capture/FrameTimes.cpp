/*
 * Turns the asked times and fps into frame counts, per-frame demo times, sound positions and shard
 * spans, all in integer arithmetic that rounds down.
 */
#include "capture/FrameTimes.h"

#include "TimeText.h"

namespace {

std::string musicEnd(std::uint32_t musicMs) {
    return " (" + timeline::secondsText(musicMs) + " s)";
}

}  // namespace

std::optional<CaptureRange> resolveRange(std::uint32_t fromMs, std::optional<std::uint32_t> toMs,
                                         std::uint32_t musicMs, std::string& error) {
    if (fromMs >= musicMs) {
        error = "--from is at or past the end of the music" + musicEnd(musicMs);
        return std::nullopt;
    }
    const std::uint32_t to = toMs.value_or(musicMs);
    if (to > musicMs) {
        error = "--to is past the end of the music" + musicEnd(musicMs);
        return std::nullopt;
    }
    if (to <= fromMs) {
        error = "--to must be later than --from";
        return std::nullopt;
    }
    return CaptureRange{fromMs, to};
}

std::uint64_t frameCount(const CaptureRange& range, std::uint32_t fps) {
    // Widened to 64 bits before multiplying: 1001 ms at 30 fps gives 30030 / 1000 = 30 frames.
    return static_cast<std::uint64_t>(range.toMs - range.fromMs) * fps / 1000;
}

std::uint32_t frameMs(std::uint32_t fromMs, std::uint64_t k, std::uint32_t fps) {
    // At 30 fps, frame 1 falls at from + 33 and frame 2 at from + 66.
    return fromMs + static_cast<std::uint32_t>(k * 1000 / fps);
}

std::uint64_t soundFrameAt(std::uint32_t fromMs, std::uint64_t k, std::uint32_t fps, int rate) {
    // In thousandths of a frame's time: a day at 1000 fps and 48 kHz stays far
    // below 2^64.
    const std::uint64_t thousandths = std::uint64_t{fromMs} * fps + k * 1000;
    // The sum counts units of 1/(1000 × fps) s: from 0, k 1, 30 fps and 48000 Hz give 1000 × 48000
    // / 30000 = 1600 sound frames.
    return thousandths * static_cast<std::uint64_t>(rate) / (std::uint64_t{1000} * fps);
}

FrameSpan shardSpan(std::uint64_t count, std::uint32_t index, std::uint32_t shards) {
    // `index` counts from 1. Ten frames in three shards: {0, 3}, {3, 3}, {6, 4}.
    const std::uint64_t first = count * (index - 1) / shards;
    return {first, count * index / shards - first};
}

std::vector<std::uint32_t> frameTimes(std::uint32_t fromMs, FrameSpan span, std::uint32_t fps) {
    std::vector<std::uint32_t> frames;
    for (std::uint64_t k = span.first; k < span.first + span.count; ++k) {
        frames.push_back(frameMs(fromMs, k, fps));
    }
    return frames;
}
