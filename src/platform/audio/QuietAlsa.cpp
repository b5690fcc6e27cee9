#include "platform/audio/QuietAlsa.h"

#ifdef VURNTALVEK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace audio {

#ifdef VURNTALVEK_HAVE_ALSA

namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

QuietAlsa::QuietAlsa() {
    snd_lib_error_set_handler(ignoreAlsaError);
}

// Null puts ALSA's own printing handler back.
QuietAlsa::~QuietAlsa() {
    snd_lib_error_set_handler(nullptr);
}

#else

QuietAlsa::QuietAlsa() = default;
QuietAlsa::~QuietAlsa() = default;

#endif

}  // namespace audio
