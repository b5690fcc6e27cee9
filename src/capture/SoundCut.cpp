/*
 * Decodes the music from a start time and writes into an unnamed temporary file exactly as many
 * sample frames as the video's frames span. The start and end come from soundFrameAt at the
 * decoder's rate, and decoding goes in chunks with any shortfall padded with zeros. At the end the
 * file is rewound for its reader. giveUp is asked before each chunk, so a stop abandons the cut.
 */
#include "capture/SoundCut.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "capture/FrameTimes.h"
#include "platform/audio/Decoder.h"

namespace {

// Sound frames decoded and written at a time: a tenth of a second or so.
constexpr std::size_t chunkFrames = 4096;

// Both messages name the temporary folder and TMPDIR, since that is where the unnamed file lies.
std::string cannotKeep(int reason) {
    const char* advice = reason == ENOSPC || reason == EDQUOT
                             ? "make room there or set TMPDIR to a folder with room"
                             : "set TMPDIR to a folder you can write to";
    return "cannot keep the sound for ffmpeg in \"" + UnnamedFile::folder() +
           "\": " + std::strerror(reason) + "; " + advice;
}

}  // namespace

SoundCut cutSound(const std::string& music, std::uint32_t fromMs, std::uint64_t frames,
                  std::uint32_t fps, const std::function<bool()>& giveUp, std::string& error) {
    std::string reason;
    const std::unique_ptr<audio::Decoder> decoder = audio::Decoder::open(music.c_str(), reason);
    if (!decoder) {
        error =
            "cannot play \"" + music + "\": " + reason + "; name a readable MP3 file with --music";
        return {};
    }
    int failure = 0;
    // The file is made before decoding starts, so a folder that cannot take it fails early.
    SoundCut cut{UnnamedFile::create(failure), decoder->rate(), decoder->channels()};
    if (!cut.file) {
        error = cannotKeep(failure);
        return {};
    }
    const std::uint64_t first = soundFrameAt(fromMs, 0, fps, cut.rate);
    // The end is where frame `frames` would start its sound, so the cut covers frames 0 to
    // frames-1 exactly.
    const std::uint64_t end = soundFrameAt(fromMs, frames, fps, cut.rate);
    // A start past the music's end is silence all through.
    bool silent = decoder->seek(first) != first;
    const auto channels = static_cast<std::size_t>(cut.channels);
    std::vector<std::int16_t> samples(chunkFrames * channels);
    // For example, 10,000 sound frames go out as chunks of 4096, 4096 and 1808.
    for (std::uint64_t at = first; at < end;) {
        if (giveUp()) {
            // Returns an empty cut without setting error; the file closes with it.
            return {};
        }
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunkFrames, end - at));
        const std::size_t got = silent ? 0 : decoder->read(samples.data(), wanted);
        // Once a read comes up short the music has ended, and later chunks skip the decoder and
        // are all zeros.
        silent = got < wanted;
        // Zero-fills the rest of a short chunk; with got at 0 the whole chunk is silence.
        std::fill(samples.begin() + static_cast<std::ptrdiff_t>(got * channels),
                  samples.begin() + static_cast<std::ptrdiff_t>(wanted * channels), 0);
        // The byte count is wanted x channels x 2: a full stereo chunk is 16,384 bytes.
        failure = cut.file->write(samples.data(), wanted * channels * sizeof samples[0]);
        if (failure != 0) {
            break;
        }
        at += wanted;
    }
    if (failure == 0) {
        // Puts the reader at the first sample rather than at the end just written.
        failure = cut.file->rewind();
    }
    if (failure != 0) {
        error = cannotKeep(failure);
        return {};
    }
    return cut;
}
