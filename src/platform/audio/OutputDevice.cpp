#include "platform/audio/OutputDevice.h"

#include <cstddef>
#include <cstdint>

#include <SDL.h>

#include "platform/audio/Channel.h"

namespace audio {

namespace {

// About 23 ms at 44.1 kHz: short enough that a pause or a seek is heard at once.
constexpr Uint16 bufferFrames = 1024;

void SDLCALL pull(void* user, Uint8* stream, int bytes) {
    static_cast<Channel*>(user)->render(reinterpret_cast<std::int16_t*>(stream),
                                        static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
}

}  // namespace

OutputDevice::OutputDevice(int rate, int channels, Channel& channel)
    : rate_(rate), channels_(channels) {
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = bufferFrames;
    wanted.callback = pull;
    wanted.userdata = &channel;
    SDL_AudioSpec obtained{};
    id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id_ == 0) {
        error_ = SDL_GetError();
        return;
    }
    SDL_PauseAudioDevice(id_, 0);
}

OutputDevice::~OutputDevice() {
    // Returns only once SDL's thread has left the callback for good.
    if (id_ != 0) {
        SDL_CloseAudioDevice(id_);
    }
}

}  // namespace audio
