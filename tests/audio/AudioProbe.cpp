#include <chrono>
#include <cstdint>
#include <string>

#include "WaitUntil.h"
#include "platform/Audio.h"
#include "platform/audio/Channel.h"

// Plays a file through the flat calls exactly as the demo does, twice, so a
// test can read everything the audio layer and the libraries under it print.
// Reports through its exit code only: any output would spoil what it shows.
int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    audio::System* system = audio::createSystem();
    audio::init(system, 1);
    std::string error;
    audio::Sound* sound = audio::createSound(system, argv[1], error);
    if (sound == nullptr) {
        audio::release(system);
        return 3;
    }
    std::uint32_t lengthMs = 0;
    audio::getLengthMs(sound, &lengthMs);

    int status = 0;
    for (int run = 0; run < 2; ++run) {
        audio::Channel* channel = audio::play(system, sound);
        if (!waitUntil(std::chrono::seconds(2), [&] {
                // Music rendered, heard or not: there may be no device.
                return channel->musicFrameAt(static_cast<double>(channel->renderedFrames())) > 0;
            })) {
            status = 4;
        }
        audio::setPaused(channel, true);
        audio::setPositionMs(channel, lengthMs / 2);
        audio::setPaused(channel, false);
        audio::stop(channel);
    }
    audio::release(sound);
    audio::release(system);
    return status;
}
