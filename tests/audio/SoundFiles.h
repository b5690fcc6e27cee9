#pragma once

#include <string>
#include <vector>

namespace audio_test {

// A fresh temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Music made once per test process with the project's soundtrack tool:
// 44.1 kHz stereo, exact lengths from the gapless tag.
struct SoundFiles {
    std::string threeSeconds;
    std::string twoSeconds;
};
const SoundFiles& soundFiles();

// The two-second music resampled by sox into `dir`, for the formats the tool
// does not write; empty when sox is not installed. Without the gapless tag
// its length is not exact.
std::string convertWithSox(const TempDir& dir, int rate, int channels);

// A sine of `hertz` Hz at half scale, `seconds` long, at `rate` Hz with
// `channels`, encoded to MP3 by sox into `dir`.
std::string sineWithSox(const TempDir& dir, int rate, int channels, int hertz, int seconds);

// The files one after another in one new file in `dir`, as MP3 files joined
// by a plain copy.
std::string joinFiles(const TempDir& dir, const std::vector<std::string>& parts);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

}  // namespace audio_test
