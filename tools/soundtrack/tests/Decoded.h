#pragma once

#include <cstddef>
#include <string>
#include <vector>

// An MP3 decoded in gapless mode to interleaved float samples, the way the player reads it.
struct Decoded {
    long rate = 0;
    int channels = 0;
    std::vector<float> samples;
    std::string error;  // empty when decoding worked

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }

    // RMS and peak over both channels between two times in seconds.
    double rms(double from, double to) const;
    double peak() const;
};

Decoded decodeMp3(const std::string& path);
