#include "platform/audio/SdlAudio.h"

#include <SDL.h>

namespace audio {

SdlAudio::SdlAudio(const char* driver) {
    // SDL's own handlers would turn SIGINT and SIGTERM into quit events that
    // nothing reads; the program handles them itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (driver != nullptr && *driver != '\0') {
        // Override beats SDL_AUDIODRIVER from the environment; the hint is put
        // back at once so nothing else in the process sees it.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        ok_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    } else {
        ok_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    if (!ok_) {
        error_ = SDL_GetError();
    }
}

SdlAudio::~SdlAudio() {
    if (ok_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

}  // namespace audio
