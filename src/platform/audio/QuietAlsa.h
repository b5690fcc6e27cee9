#pragma once

namespace audio {

// While alive, ALSA's library keeps its error messages to itself. SDL loads it
// to probe for a sound card, and on a machine without one it would otherwise
// print a screenful to stderr before SDL reports the failure properly.
class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;
};

}  // namespace audio
