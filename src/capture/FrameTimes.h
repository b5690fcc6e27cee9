#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The demo times [fromMs, toMs) a capture covers.
struct CaptureRange {
    std::uint32_t fromMs;
    std::uint32_t toMs;
};

// Checks the asked times against the music's length; `toMs` defaults to it.
// Returns nothing and sets `error` to a short sentence when they do not fit.
std::optional<CaptureRange> resolveRange(std::uint32_t fromMs, std::optional<std::uint32_t> toMs,
                                         std::uint32_t musicMs, std::string& error);

// (to - from) x fps, rounded down.
std::uint64_t frameCount(const CaptureRange& range, std::uint32_t fps);

// Demo time of output frame k: from + floor(k * 1000 / fps).
std::uint32_t frameMs(std::uint32_t fromMs, std::uint64_t k, std::uint32_t fps);

// The sound frame (at `rate` frames a second) where output frame k's sound
// starts: from + k / fps seconds, exactly, rounded down as the demo rounds a
// seek. Frame k's sound ends where frame k + 1's starts, so none is lost or
// doubled between them.
std::uint64_t soundFrameAt(std::uint32_t fromMs, std::uint64_t k, std::uint32_t fps, int rate);

// Output frames [first, first + count) of a capture: all of them, or one shard's.
struct FrameSpan {
    std::uint64_t first;
    std::uint64_t count;
};

// Shard `index` (1 to `shards`) of `count` output frames: the shards follow
// one another in order, cover every frame once, and differ by at most one
// frame; a shard is empty only when there are fewer frames than shards.
FrameSpan shardSpan(std::uint64_t count, std::uint32_t index, std::uint32_t shards);

// The demo times of the output frames `span` of a capture from `fromMs`.
std::vector<std::uint32_t> frameTimes(std::uint32_t fromMs, FrameSpan span, std::uint32_t fps);
