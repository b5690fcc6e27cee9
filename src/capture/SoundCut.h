#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "capture/UnnamedFile.h"

// The sound of a video capture, as the demo plays it: decoded by the demo's
// own audio layer, interleaved signed 16-bit samples in the machine's order,
// from `fromMs` for exactly `frames` output frames at `fps` (frame k's
// sound starting at soundFrameAt(fromMs, k, ...)), silence past the music's
// end. Kept in an unnamed file, rewound, for ffmpeg to read at its own pace.
struct SoundCut {
    std::unique_ptr<UnnamedFile> file;
    int rate = 0;
    int channels = 0;
};

// A cut with no file, and `error` set to a short sentence, when the music
// cannot be decoded or the temporary folder cannot take it; also without a
// sentence when `giveUp` says so on the way.
SoundCut cutSound(const std::string& music, std::uint32_t fromMs, std::uint64_t frames,
                  std::uint32_t fps, const std::function<bool()>& giveUp, std::string& error);
