#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SourceFile.h"

namespace audio {

class Segment;

// Streams an MP3 file as interleaved signed 16-bit frames in the rate and
// channel count of its first frame, with encoder delay and padding removed.
// A file joined from parts of other rates plays each part resampled to that
// rate, so one output format serves the whole file.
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
    // The length as the programs count it (see MusicLength.h).
    std::uint32_t lengthMs() const { return lengthMs_; }

    // Decodes up to `frames` frames into `out`; fewer only at the end of the
    // file or where it cannot be decoded any further.
    std::size_t read(std::int16_t* out, std::size_t frames);

    // Continues at `frame` (clamped to the length); returns the frame reached.
    std::uint64_t seek(std::uint64_t frame);

private:
    Decoder(SourceFile file, std::vector<std::unique_ptr<Segment>> segments, int rate,
            int channels);
    // The decoder, or null with `error` set when its length does not fit the demo's time.
    static std::unique_ptr<Decoder> measured(std::unique_ptr<Decoder> decoder, std::string& error);

    SourceFile file_;
    std::vector<std::unique_ptr<Segment>> segments_;
    int rate_;
    int channels_;
    std::uint64_t lengthFrames_ = 0;
    std::uint32_t lengthMs_ = 0;
    // The segment being read, and the frames read from it so far.
    std::size_t current_ = 0;
    std::uint64_t offset_ = 0;
};

}  // namespace audio
