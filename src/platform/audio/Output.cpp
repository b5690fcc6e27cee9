/*
 * Opens an SDL device for the channel, keeping the current one while the format matches. On the
 * first failure it warns once and falls back to an SdlAudio made with "dummy", so playback
 * continues without sound.
 */
#include "platform/audio/Output.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace audio {

namespace {

void warnSilent(std::string reason) {
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    if (reason.empty()) {
        reason = "no reason given";
    }
    std::cerr << "vurntalvek: no audio output device (" << reason << "); the music plays silently."
              << std::endl;
}

}  // namespace

Output::Output() : sdl_(std::make_unique<SdlAudio>("")) {}

void Output::open(int rate, int channels, Channel& channel) {
    if (device_ != nullptr && device_->fits(rate, channels)) {
        return;
    }
    device_.reset();
    std::string reason = sdl_->error();
    if (sdl_->ok()) {
        device_ = std::make_unique<OutputDevice>(rate, channels, channel);
        if (device_->ok()) {
            return;
        }
        reason = device_->error();
        device_.reset();
    }
    // Once silent, the dummy SdlAudio was already tried above, so no second warning follows.
    if (silent_) {
        return;
    }
    silent_ = true;
    warnSilent(reason);
    sdl_.reset();
    sdl_ = std::make_unique<SdlAudio>("dummy");
    if (sdl_->ok()) {
        device_ = std::make_unique<OutputDevice>(rate, channels, channel);
        if (!device_->ok()) {
            device_.reset();
        }
    }
}

}  // namespace audio
