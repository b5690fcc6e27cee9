#pragma once

#include <cstdint>
#include <limits>
#include <optional>

// The one reckoning of the music's length that every audio layer reports, so
// that the programs agree on where the presentation ends: its frames at `rate`
// per second, in whole milliseconds, cut rather than rounded. Nothing when it
// does not fit the 32 bits of the demo's time (about 49.7 days) or there is
// no rate.
constexpr std::optional<std::uint32_t> musicLengthMs(std::uint64_t frames, std::uint64_t rate) {
    constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
    if (rate == 0 || frames / rate > most / 1000) {
        return std::nullopt;
    }
    // In two parts, so that no product can overflow.
    const std::uint64_t ms = frames / rate * 1000 + frames % rate * 1000 / rate;
    if (ms > most) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(ms);
}

// A place `frames` into the music at `rate` per second, in milliseconds with
// their fraction: whole milliseconds as musicLengthMs counts them, so that the
// music's last frame is exactly at its length, where frames / rate × 1000 in
// floating point can fall short of it.
constexpr double musicMs(std::uint64_t frames, std::uint64_t rate) {
    if (rate == 0) {
        return 0.0;
    }
    const std::uint64_t whole = frames / rate * 1000 + frames % rate * 1000 / rate;
    const std::uint64_t rest = frames % rate * 1000 % rate;
    return static_cast<double>(whole) + static_cast<double>(rest) / static_cast<double>(rate);
}
