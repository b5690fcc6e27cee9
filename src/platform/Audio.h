#pragma once

#include <cstdint>
#include <string>

// Flat audio calls: one system, one music file streamed from disk, one channel.
// Every call takes null handles without harm, so the driver never checks results.
namespace audio {

class System;
class Sound;
class Channel;

// Creates the audio system; nothing is opened yet.
System* createSystem();

// Prepares the system to play up to `channels` sounds (only one is ever used).
void init(System* system, int channels);

// Opens and scans an MP3 file. Returns null when it cannot be played; `error`
// then says why (missing, unreadable, empty, not MP3).
Sound* createSound(System* system, const char* path, std::string& error);

// Writes the exact length of the sound in milliseconds (truncated) to `ms`;
// leaves `ms` unchanged for a null sound.
void getLengthMs(const Sound* sound, std::uint32_t* ms);

// Starts the sound from its beginning on the system's one channel and returns
// it; a sound already playing there is replaced. At the end of the music the
// channel stays valid and plays silence.
// Without an output device the first call warns once on stderr and the music
// goes on playing silently, in real time.
Channel* play(System* system, Sound* sound);

// Holds the music where it is; unpausing resumes from there. No effect on a
// stopped channel.
void setPaused(Channel* channel, bool paused);

// Continues from `ms`, sample-accurately (clamped to the end); a paused channel
// stays paused. No effect on a stopped channel.
void setPositionMs(Channel* channel, std::uint32_t ms);

// Where the music is as it is heard: its frames heard so far, whole, at
// `rate` a second, and whether that is every frame of it.
struct Heard {
    std::uint64_t frames = 0;
    std::uint32_t rate = 0;
    bool ended = false;
};

// Where the music is as it is heard at this moment: the channel's place less
// what the output still holds and its latency. It holds still while nothing
// new is heard: paused, stalled, or after a start or a move until its first
// sound reaches the ear. At the end it stands at the music's last frame with
// `ended` set, as it does at once after a move to the end. False, and
// `heard` unchanged, when no output can tell: none, or the device was lost
// (said once on stderr).
bool getHeard(const Channel* channel, Heard* heard);

// Stops the channel; its handle stays valid until the system is released.
void stop(Channel* channel);

// Frees the sound, stopping the channel first if it plays this sound.
void release(Sound* sound);

// Frees the system, its channel and its output device.
void release(System* system);

}  // namespace audio
