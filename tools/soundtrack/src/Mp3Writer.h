#pragma once

#include <string>

#include "StereoBuffer.h"

namespace soundtrack {

// Encodes `audio` (44.1 kHz stereo) as a 192 kbit/s MP3 at `path`, with the info tag that
// records encoder delay and padding so gapless decoders return exactly the frames given.
// Returns false and sets `error` when encoding or writing fails.
bool writeMp3(const std::string& path, const StereoBuffer& audio, std::string& error);

}  // namespace soundtrack
