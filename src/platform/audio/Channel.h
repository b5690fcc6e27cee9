#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace audio {

class Decoder;

// The one playing voice. The output thread pulls samples through render();
// every other call comes from the program's thread. One mutex guards the
// decoder and the position, so a seek or a pause never lands in the middle of
// a block being decoded.
class Channel {
public:
    // Plays `decoder` from its beginning, unpaused. The channel does not own it.
    void start(Decoder* decoder);
    void stop();
    // Stops only if the channel plays `decoder`, before the caller frees it.
    void detach(const Decoder* decoder);

    void setPaused(bool paused);
    void setPositionMs(std::uint32_t ms);

    std::uint64_t positionFrames() const;
    int sampleRate() const;
    bool isPaused() const;

    // Fills `samples` interleaved samples in the playing file's format: music
    // while playing, silence when paused, stopped or past the end.
    void render(std::int16_t* out, std::size_t samples);

private:
    mutable std::mutex mutex_;
    Decoder* decoder_ = nullptr;
    bool paused_ = false;
    std::uint64_t position_ = 0;
};

}  // namespace audio
