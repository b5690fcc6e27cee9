#pragma once

#include <cstdint>
#include <optional>

#include "platform/Audio.h"

namespace audio_test {

// What the program reads of a playing channel; nothing when it plays nothing.
inline std::optional<audio::Heard> heardOf(const audio::Channel* channel) {
    audio::Heard heard;
    if (!audio::getHeard(channel, &heard)) {
        return std::nullopt;
    }
    return heard;
}

// The frames heard, or none when nothing can be heard.
inline std::optional<std::uint64_t> framesHeard(const audio::Channel* channel) {
    const std::optional<audio::Heard> heard = heardOf(channel);
    return heard ? std::optional<std::uint64_t>(heard->frames) : std::nullopt;
}

// The rate of the music heard, or none when nothing can be heard.
inline std::optional<std::uint32_t> rateHeard(const audio::Channel* channel) {
    const std::optional<audio::Heard> heard = heardOf(channel);
    return heard ? std::optional<std::uint32_t>(heard->rate) : std::nullopt;
}

}  // namespace audio_test
