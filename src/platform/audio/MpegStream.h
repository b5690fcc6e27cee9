#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/MpegHandle.h"

namespace audio {

enum class SampleType { int16, float32 };

// Decodes one window of the music file as interleaved frames in one format,
// with encoder delay and padding removed. Scanned when opened, so its length
// is exact and a seek finds its frame at once.
class MpegStream {
public:
    // Decodes at `rate` Hz, or the first frame's rate when 0, with `channels`,
    // or the first frame's count when 0; mpg123 converts frames of another
    // format. Null, with `error` set, when no music decodes there.
    static std::unique_ptr<MpegStream> open(FileReader file, std::int64_t begin, std::int64_t end,
                                            long rate, int channels, SampleType type,
                                            std::string& error);

    long rate() const { return rate_; }
    int channels() const { return channels_; }
    SampleType type() const { return type_; }
    std::uint64_t length() const { return length_; }

    // Decodes up to `frames` frames into `out`; fewer only at the end or where
    // nothing more can be decoded.
    std::size_t read(void* out, std::size_t frames);

    // Continues at `frame` (clamped to the length); returns the frame reached.
    std::uint64_t seek(std::uint64_t frame);

private:
    MpegStream(std::unique_ptr<MpegHandle> handle, SampleType type)
        : handle_(std::move(handle)), type_(type) {}

    std::unique_ptr<MpegHandle> handle_;
    SampleType type_;
    long rate_ = 0;
    int channels_ = 0;
    std::uint64_t length_ = 0;
    bool ended_ = false;
};

}  // namespace audio
