#include "platform/Audio.h"

#include <algorithm>
#include <cstdint>

#include "platform/MusicLength.h"
#include "platform/web/Browser.h"

// The music through Web Audio: the page has fetched and decoded it before
// the presentation is made (see page::loadMusic), and one channel plays it.
namespace audio {

class System {};

// The music's length in its frames, and their rate.
struct Music {
    std::uint64_t frames = 0;
    std::uint32_t rate = 0;
};

class Sound {
public:
    Sound(std::uint32_t lengthMs, Music music) : lengthMs(lengthMs), music(music) {}

    std::uint32_t lengthMs;
    Music music;
};

class Channel {
public:
    Music music;
};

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
    const Music music{static_cast<std::uint64_t>(frames),
                      static_cast<std::uint32_t>(vurn_music_rate())};
    const std::optional<std::uint32_t> ms = musicLengthMs(music.frames, music.rate);
    if (!ms) {
        error = "too long: over the 49.7 days the presentation's clock can count";
        return nullptr;
    }
    return new Sound(*ms, music);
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
    theChannel.music = sound->music;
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
        // The frame as the native channel counts it, clamped to the end there.
        const std::uint64_t frame = std::uint64_t{ms} * channel->music.rate / 1000;
        vurn_channel_seek(static_cast<double>(std::min(frame, channel->music.frames)));
    }
}

bool getHeard(const Channel* channel, Heard* heard) {
    const double frames = channel != nullptr ? vurn_channel_heard() : -1.0;
    if (frames < 0 || heard == nullptr) {
        return false;
    }
    const auto whole = static_cast<std::uint64_t>(frames);
    *heard = Heard{whole, channel->music.rate, whole >= channel->music.frames};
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
