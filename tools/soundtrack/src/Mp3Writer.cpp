/*
 * Encodes a StereoBuffer to MP3 with LAME and writes it to disk. openEncoder sets up constant 192
 * kbit/s joint stereo at sampleRate with the info tag enabled. encode feeds the audio in chunks,
 * flushes, and then copies the finished tag frame over the start of the output. writeMp3 runs
 * these steps in order and writes the byte vector in one call. The unique_ptr deleters release the
 * encoder and file on every early return, and failures come back as false plus a message in
 * `error`.
 */
#include "Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Dsp.h"

namespace soundtrack {
namespace {

struct LameClose {
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};
using Encoder = std::unique_ptr<lame_global_flags, LameClose>;

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// Frames per channel passed to each encode call.
constexpr int chunkFrames = 8192;

Encoder openEncoder(std::string& error) {
    Encoder gf(lame_init());
    if (!gf) {
        error = "cannot start the MP3 encoder (out of memory?)";
        return nullptr;
    }
    lame_set_in_samplerate(gf.get(), sampleRate);
    lame_set_out_samplerate(gf.get(), sampleRate);
    lame_set_num_channels(gf.get(), 2);
    lame_set_mode(gf.get(), JOINT_STEREO);
    lame_set_brate(gf.get(), 192);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_quality(gf.get(), 3);
    lame_set_bWriteVbrTag(gf.get(), 1);
    lame_set_write_id3tag_automatic(gf.get(), 0);
    if (lame_init_params(gf.get()) < 0) {
        error = "the MP3 encoder rejected its settings";
        // Returning here destroys gf, and LameClose closes the encoder.
        return nullptr;
    }
    return gf;
}

bool encode(lame_global_flags* gf, const StereoBuffer& audio, std::vector<unsigned char>& mp3,
            std::string& error) {
    // Worst case output per call, as the encoder documents it: 1.25 * samples + 7200.
    std::vector<unsigned char> chunk(chunkFrames * 5 / 4 + 7200);
    for (std::size_t at = 0; at < audio.frames(); at += chunkFrames) {
        // The last chunk is shorter. Example: 100000 frames gives 12 full chunks (98304) and then
        // 1696.
        const int frames =
            static_cast<int>(std::min<std::size_t>(chunkFrames, audio.frames() - at));
        const int bytes =
            lame_encode_buffer_ieee_float(gf, audio.left.data() + at, audio.right.data() + at,
                                          frames, chunk.data(), static_cast<int>(chunk.size()));
        if (bytes < 0) {
            error = "MP3 encoding failed (code " + std::to_string(bytes) + ")";
            return false;
        }
        // Only the bytes the encoder reported are appended.
        mp3.insert(mp3.end(), chunk.begin(), chunk.begin() + bytes);
    }
    const int tail = lame_encode_flush(gf, chunk.data(), static_cast<int>(chunk.size()));
    if (tail < 0) {
        error = "MP3 encoding failed while flushing (code " + std::to_string(tail) + ")";
        return false;
    }
    mp3.insert(mp3.end(), chunk.begin(), chunk.begin() + tail);
    // The first frame was a placeholder; the finished tag now knows delay and padding.
    unsigned char tag[2880];
    const std::size_t tagBytes = lame_get_lametag_frame(gf, tag, sizeof tag);
    // The tag must fit the local buffer and can be no longer than the output it overwrites.
    if (tagBytes == 0 || tagBytes > sizeof tag || tagBytes > mp3.size()) {
        error = "the MP3 encoder produced no info tag";
        return false;
    }
    std::copy(tag, tag + tagBytes, mp3.begin());
    return true;
}

}  // namespace

bool writeMp3(const std::string& path, const StereoBuffer& audio, std::string& error) {
    Encoder gf = openEncoder(error);
    if (!gf) {
        return false;
    }
    std::vector<unsigned char> mp3;
    if (!encode(gf.get(), audio, mp3, error)) {
        return false;
    }
    // The file is opened only after encoding succeeds, so a failed encode never creates or
    // truncates it.
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(mp3.data(), 1, mp3.size(), file.get()) == mp3.size();
    // release() hands the handle over so the deleter does not close it twice. The fclose result is
    // checked because buffered data can fail to reach the file at close.
    const bool closed = std::fclose(file.release()) == 0;
    if (!written || !closed) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace soundtrack
