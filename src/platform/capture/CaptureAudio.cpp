/*
 * Gives a capture the audio calls without sound: a Sound keeps only the length its decoder
 * reports, and every channel call but play does nothing.
 */
#include <memory>

#include "platform/Audio.h"
#include "platform/audio/Decoder.h"

// The music is only measured and checked: nothing is played.
namespace audio {

class Channel {};

class System {
public:
    Channel channel;
};

class Sound {
public:
    explicit Sound(std::uint32_t lengthMs) : lengthMs(lengthMs) {}

    std::uint32_t lengthMs;
};

System* createSystem() {
    return new System();
}

void init(System*, int) {}

Sound* createSound(System* system, const char* path, std::string& error) {
    if (system == nullptr) {
        error = "no audio system";
        return nullptr;
    }
    // A path the decoder cannot open returns null here, with error as Decoder::open left it.
    const std::unique_ptr<Decoder> decoder = Decoder::open(path, error);
    if (decoder == nullptr) {
        return nullptr;
    }
    return new Sound(decoder->lengthMs());
}

// Leaves *ms untouched when either pointer is null.
void getLengthMs(const Sound* sound, std::uint32_t* ms) {
    if (sound != nullptr && ms != nullptr) {
        *ms = sound->lengthMs;
    }
}

Channel* play(System* system, Sound* sound) {
    // Each play on a system hands back that system's same single channel; null when either
    // argument is null.
    return system != nullptr && sound != nullptr ? &system->channel : nullptr;
}

void setPaused(Channel*, bool) {}

void setPositionMs(Channel*, std::uint32_t) {}

// A capture's clock steps through its frames; no music is heard.
bool getHeard(const Channel*, Heard*) {
    return false;
}

void stop(Channel*) {}

void release(Sound* sound) {
    delete sound;
}

void release(System* system) {
    delete system;
}

}  // namespace audio
