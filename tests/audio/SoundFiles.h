#pragma once

#include <string>
#include <vector>

#include "Files.h"
#include "TempFolder.h"

namespace audio_test {

// Music made once per test process with the project's soundtrack tool:
// 44.1 kHz stereo, exact lengths from the gapless tag.
struct SoundFiles {
    std::string threeSeconds;
    std::string twoSeconds;
};
const SoundFiles& soundFiles();

// The two-second music resampled by sox into `dir`, for the formats the tool
// does not write. Without the gapless tag its length is not exact.
std::string convertWithSox(const TempFolder& dir, int rate, int channels);

// A sine of `hertz` Hz at half scale, `seconds` long, at `rate` Hz with
// `channels`, encoded to MP3 by sox into `dir`.
std::string sineWithSox(const TempFolder& dir, int rate, int channels, int hertz, int seconds);

// The files one after another in one new file in `dir`, as MP3 files joined
// by a plain copy.
std::string joinFiles(const TempFolder& dir, const std::vector<std::string>& parts);

}  // namespace audio_test
