/*
 * Plays through an SDL audio device. The device's callback, pull(), renders Channel frames on
 * SDL's thread and records, under takenMutex_, the span of rendered frames the block covered and
 * the time it was taken. heardFrames() reads that record and moves through the block at the output
 * rate.
 */
#include "platform/audio/SdlOutput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/Channel.h"
#include "platform/audio/OutputWarning.h"

namespace audio {

namespace {

// About 23 ms at 44.1 kHz: short enough that a pause or a seek is heard at once.
constexpr Uint16 bufferFrames = 1024;

}  // namespace

SdlOutput::SdlOutput() : sdl_(std::make_unique<SdlAudio>("")) {}

SdlOutput::~SdlOutput() {
    closeDevice();
}

void SdlOutput::open(int rate, int channels, Channel& channel) {
    if (device_ != 0 && rate == rate_ && channels == channels_ && &channel == channel_) {
        return;
    }
    // The device is closed before channel_ changes, so the callback never sees the new channel
    // with the old format.
    closeDevice();
    channel_ = &channel;
    std::string reason = sdl_->error();
    if (sdl_->ok() && openDevice(rate, channels, reason)) {
        return;
    }
    // Once silent, later failures warn no more and the dummy device is not tried again.
    if (silent_) {
        return;
    }
    silent_ = true;
    warnSilent("no audio output device", reason);
    // The old audio subsystem is quit before SDL starts again with the dummy driver.
    sdl_.reset();
    sdl_ = std::make_unique<SdlAudio>("dummy");
    std::string ignored;
    if (sdl_->ok()) {
        openDevice(rate, channels, ignored);
    }
}

bool SdlOutput::openDevice(int rate, int channels, std::string& error) {
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = bufferFrames;
    wanted.callback = pull;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        error = SDL_GetError();
        return false;
    }
    rate_ = rate;
    channels_ = channels;
    {
        const std::lock_guard<std::mutex> lock(takenMutex_);
        // With no block taken yet, heardFrames gives 0 until the new device's first callback.
        takenAt_.reset();
    }
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Returns only once SDL's thread has left the callback for good.
void SdlOutput::closeDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

void SdlOutput::pull(void* user, std::uint8_t* stream, int bytes) {
    auto* output = static_cast<SdlOutput*>(user);
    const auto frames = static_cast<std::size_t>(bytes) /
                        (sizeof(std::int16_t) * static_cast<std::size_t>(output->channels_));
    // Read before rendering, so the record gives the exact span this block added.
    const std::uint64_t before = output->channel_->renderedFrames();
    output->channel_->render(reinterpret_cast<std::int16_t*>(stream), frames, output->channels_);
    // The lock covers only the record, not the rendering.
    const std::lock_guard<std::mutex> lock(output->takenMutex_);
    output->takenAt_ = std::chrono::steady_clock::now();
    output->blockStart_ = before;
    output->blockEnd_ = before + frames;
}

std::optional<double> SdlOutput::heardFrames() {
    if (silent_ || lost_ || device_ == 0) {
        return std::nullopt;
    }
    if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
        lost_ = true;
        warnSilent("the audio output was lost", SDL_GetError());
        return std::nullopt;
    }
    const std::lock_guard<std::mutex> lock(takenMutex_);
    if (!takenAt_) {
        return 0.0;
    }
    const double since =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - *takenAt_).count();
    // For example, a block spanning 1000 to 2024, read 10 ms later at 44100 Hz, gives 1441. From
    // about 23 ms on, it stays at 2024.
    return std::min(static_cast<double>(blockStart_) + since * rate_,
                    static_cast<double>(blockEnd_));
}

}  // namespace audio
