#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/SourceFile.h"

struct mpg123_handle_struct;

namespace audio {

// Streams an MP3 file as interleaved signed 16-bit frames in the file's own
// rate and channel count, with encoder delay and padding removed.
// Not thread-safe: the channel serialises access.
class Decoder {
public:
    // Returns null and sets `error` when the file holds no decodable music.
    static std::unique_ptr<Decoder> open(const char* path, std::string& error);

    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    std::uint64_t lengthFrames() const { return lengthFrames_; }

    // Decodes up to `frames` frames into `out`; fewer only at the end of the
    // file or where it cannot be decoded any further.
    std::size_t read(std::int16_t* out, std::size_t frames);

    // Continues at `frame` (clamped to the length); returns the frame reached.
    std::uint64_t seek(std::uint64_t frame);

private:
    struct HandleDeleter {
        void operator()(mpg123_handle_struct* handle) const;
    };

    Decoder(SourceFile file, std::unique_ptr<mpg123_handle_struct, HandleDeleter> handle);

    SourceFile file_;
    std::unique_ptr<mpg123_handle_struct, HandleDeleter> handle_;
    int rate_ = 0;
    int channels_ = 0;
    std::uint64_t lengthFrames_ = 0;
    bool ended_ = false;
};

}  // namespace audio
