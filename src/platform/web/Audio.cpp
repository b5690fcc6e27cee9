#include "platform/Audio.h"

#include <cstdint>

#include "platform/MusicLength.h"
#include "platform/web/Browser.h"

// The music through Web Audio: the page has fetched and decoded it before
// the presentation is made (see page::loadMusic), and one channel plays it.
namespace audio {

class System {};

class Sound {
public:
    explicit Sound(std::uint32_t lengthMs) : lengthMs(lengthMs) {}

    std::uint32_t lengthMs;
};

class Channel {};

namespace {

// The page has one channel, as the program has.
Channel theChannel;

}  // namespace

System* createSystem() {
    return new System();
}

void init(System*, int) {}

Sound* createSound(System* system, const char* path, std::string& error) {
    if (system == nullptr) {
        error = "no audio system";
        return nullptr;
    }
    const double frames = vurn_music_frames(path);
    if (frames < 0) {
        error = "not loaded";
        return nullptr;
    }
    const std::optional<std::uint32_t> ms = musicLengthMs(
        static_cast<std::uint64_t>(frames), static_cast<std::uint64_t>(vurn_music_rate()));
    if (!ms) {
        error = "too long: over the 49.7 days the presentation's clock can count";
        return nullptr;
    }
    return new Sound(*ms);
}

void getLengthMs(const Sound* sound, std::uint32_t* ms) {
    if (sound != nullptr && ms != nullptr) {
        *ms = sound->lengthMs;
    }
}

Channel* play(System* system, Sound* sound) {
    if (system == nullptr || sound == nullptr) {
        return nullptr;
    }
    vurn_channel_play();
    return &theChannel;
}

void setPaused(Channel* channel, bool pause) {
    if (channel != nullptr) {
        // Sound may start only after the page's first click or key.
        if (!pause) {
            vurn_audio_wake();
        }
        vurn_channel_pause(pause ? 1 : 0);
    }
}

void setPositionMs(Channel* channel, std::uint32_t ms) {
    if (channel != nullptr) {
        vurn_channel_seek(static_cast<double>(ms) / 1000.0);
    }
}

bool getHeardSeconds(const Channel* channel, double* seconds) {
    const double heard = channel != nullptr ? vurn_channel_heard() : -1.0;
    if (heard < 0 || seconds == nullptr) {
        return false;
    }
    *seconds = heard;
    return true;
}

void stop(Channel* channel) {
    if (channel != nullptr) {
        vurn_channel_stop();
    }
}

void release(Sound* sound) {
    delete sound;
}

// Its music ends with it, as a closed device's does.
void release(System* system) {
    if (system != nullptr) {
        vurn_channel_stop();
    }
    delete system;
}

}  // namespace audio
