#pragma once

#include <string>

#include "platform/audio/QuietAlsa.h"

namespace audio {

// SDL's audio subsystem, and nothing else of SDL, for as long as this lives.
class SdlAudio {
public:
    // Empty `driver`: SDL's usual choice (SDL_AUDIODRIVER, else the first that
    // starts). Otherwise exactly that driver.
    explicit SdlAudio(const char* driver);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool ok() const { return ok_; }
    // Why it did not start.
    const std::string& error() const { return error_; }

private:
    QuietAlsa quietAlsa_;
    bool ok_ = false;
    std::string error_;
};

}  // namespace audio
