/*
 * Free functions over System, Sound and Channel that accept null: a null system, sound or channel
 * makes a call do nothing or report failure. A Sound is built from a Decoder opened on the path
 * together with the system's one channel, and play hands it to the system; release deletes what
 * createSystem and createSound made.
 */
#include "platform/Audio.h"

#include <memory>
#include <optional>

#include "platform/audio/Channel.h"
#include "platform/audio/Decoder.h"
#include "platform/audio/Sound.h"
#include "platform/audio/System.h"

namespace audio {

System* createSystem() {
    return new System();
}

// One channel is all the program plays, so the count asks for nothing more.
void init(System* system, int /*channels*/) {
    if (system != nullptr) {
        system->init();
    }
}

// Null on failure, with `error` set here or by Decoder::open.
Sound* createSound(System* system, const char* path, std::string& error) {
    if (system == nullptr) {
        error = "no audio system";
        return nullptr;
    }
    std::unique_ptr<Decoder> decoder = Decoder::open(path, error);
    if (decoder == nullptr) {
        return nullptr;
    }
    return new Sound(std::move(decoder), system->channel());
}

// *ms is left untouched when either pointer is null.
void getLengthMs(const Sound* sound, std::uint32_t* ms) {
    if (sound == nullptr || ms == nullptr) {
        return;
    }
    *ms = sound->decoder().lengthMs();
}

Channel* play(System* system, Sound* sound) {
    if (system == nullptr || sound == nullptr) {
        return nullptr;
    }
    return system->play(*sound);
}

void setPaused(Channel* channel, bool paused) {
    if (channel != nullptr) {
        channel->setPaused(paused);
    }
}

void setPositionMs(Channel* channel, std::uint32_t ms) {
    if (channel != nullptr) {
        channel->setPositionMs(ms);
    }
}

// *heard is written only on true; false without an output, when it cannot tell, or when nothing
// plays.
bool getHeard(const Channel* channel, Heard* heard) {
    if (channel == nullptr || heard == nullptr) {
        return false;
    }
    const std::optional<Heard> now = channel->heard();
    if (!now) {
        return false;
    }
    *heard = *now;
    return true;
}

void stop(Channel* channel) {
    if (channel != nullptr) {
        channel->stop();
    }
}

void release(Sound* sound) {
    delete sound;
}

void release(System* system) {
    delete system;
}

}  // namespace audio
