/*
 * Replaces the flat audio layer for the driver tests. Every call is logged by name, with " null"
 * marking a null handle, and its effect is kept in the shared AudioState. The handles are the
 * addresses of three empty objects, so each successful call hands out a stable non-null pointer.
 * When a HeardOutput is set in the state, play, pause and seek are passed on to it and getHeard
 * reports from it; without one, getHeard always returns false.
 */
#include <string>

#include "FakePlatform.h"
#include "platform/Audio.h"

namespace fake {

AudioState& audioState() {
    static AudioState state;
    return state;
}

}  // namespace fake

namespace audio {

class System {};
class Sound {};
class Channel {};

namespace {

System theSystem;
Sound theSound;
Channel theChannel;

// Suffix for log lines: nothing for a real handle and " null" for a null one, as in
// "audio.setPaused null 1".
std::string name(const void* handle) {
    return handle ? "" : " null";
}

}  // namespace

using fake::audioState;
using fake::log;

System* createSystem() {
    log().push_back("audio.createSystem");
    return &theSystem;
}

void init(System* system, int channels) {
    log().push_back("audio.init" + name(system) + " " + std::to_string(channels));
}

// Fails only when soundLoads is off, by setting the error text and returning null; the path is
// logged either way.
Sound* createSound(System*, const char* path, std::string& error) {
    log().push_back(std::string("audio.createSound ") + path);
    if (!audioState().soundLoads) {
        error = "no such file";
        return nullptr;
    }
    return &theSound;
}

// A null sound leaves *ms untouched.
void getLengthMs(const Sound* sound, std::uint32_t* ms) {
    log().push_back("audio.getLength" + name(sound));
    if (sound) {
        *ms = audioState().lengthMs;
    }
}

Channel* play(System*, Sound* sound) {
    log().push_back("audio.play" + name(sound));
    // Play always starts from position 0.
    audioState().positionMs = 0;
    if (audioState().output) {
        audioState().output->play();
    }
    return &theChannel;
}

void setPaused(Channel* channel, bool paused) {
    log().push_back("audio.setPaused" + name(channel) + " " + std::to_string(paused));
    // A null channel is still logged, but the state and the output stay as they were.
    if (channel) {
        audioState().paused = paused;
        if (audioState().output) {
            audioState().output->setPaused(paused);
        }
    }
}

void setPositionMs(Channel* channel, std::uint32_t ms) {
    log().push_back("audio.setPosition" + name(channel) + " " + std::to_string(ms));
    if (channel) {
        audioState().positionMs = ms;
        if (audioState().output) {
            audioState().output->setPositionMs(ms);
        }
    }
}

// Not logged; it returns false and leaves *heard untouched when there is no channel or no output.
bool getHeard(const Channel* channel, Heard* heard) {
    if (!channel || !audioState().output) {
        return false;
    }
    *heard = audioState().output->heard();
    return true;
}

void stop(Channel* channel) {
    log().push_back("audio.stop" + name(channel));
}

void release(Sound* sound) {
    log().push_back("audio.releaseSound" + name(sound));
}

void release(System* system) {
    log().push_back("audio.releaseSystem" + name(system));
}

}  // namespace audio
