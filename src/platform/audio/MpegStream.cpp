#include "platform/audio/MpegStream.h"

#include <algorithm>

#include <mpg123.h>

namespace audio {

namespace {

int encodingOf(SampleType type) {
    return type == SampleType::int16 ? MPG123_ENC_SIGNED_16 : MPG123_ENC_FLOAT_32;
}

std::size_t sampleBytes(SampleType type) {
    return type == SampleType::int16 ? 2 : 4;
}

}  // namespace

std::unique_ptr<MpegStream> MpegStream::open(FileReader file, std::int64_t begin, std::int64_t end,
                                             long rate, int channels, SampleType type,
                                             std::string& error) {
    std::unique_ptr<MpegHandle> handle =
        MpegHandle::open(file, begin, end, rate, channels, encodingOf(type), error);
    if (handle == nullptr) {
        return nullptr;
    }
    mpg123_handle* mh = handle->get();
    std::unique_ptr<MpegStream> stream(new MpegStream(std::move(handle), type));

    // The output is then pinned to the first frame's format: a stray frame of
    // another rate further on (garbage read as a frame) is converted, not
    // switched to.
    long firstRate = 0;
    int firstChannels = 0;
    int encoding = 0;
    if (mpg123_getformat(mh, &firstRate, &firstChannels, &encoding) != MPG123_OK ||
        mpg123_format_none(mh) != MPG123_OK ||
        mpg123_format(mh, firstRate, firstChannels, encodingOf(type)) != MPG123_OK ||
        mpg123_scan(mh) != MPG123_OK) {
        error = "not an MP3 file";
        return nullptr;
    }
    const off_t length = mpg123_length(mh);
    if (length <= 0 || firstRate <= 0) {
        error = "not an MP3 file";
        return nullptr;
    }
    stream->rate_ = firstRate;
    stream->channels_ = firstChannels;
    stream->length_ = static_cast<std::uint64_t>(length);
    return stream;
}

std::size_t MpegStream::read(void* out, std::size_t frames) {
    const std::size_t frameBytes = sampleBytes(type_) * static_cast<std::size_t>(channels_);
    auto* bytes = static_cast<unsigned char*>(out);
    const std::size_t wanted = frames * frameBytes;
    std::size_t filled = 0;
    // mpg123 may hand back nothing a few times in a row (a new-format notice,
    // a resync); a long run of that means there is nothing left to decode.
    int idle = 0;
    while (!ended_ && filled < wanted && idle < 64) {
        std::size_t done = 0;
        const int code = mpg123_read(handle_->get(), bytes + filled, wanted - filled, &done);
        filled += done;
        idle = done == 0 ? idle + 1 : 0;
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) {
            ended_ = true;
        }
    }
    // Never hand out half a frame.
    return filled / frameBytes;
}

std::uint64_t MpegStream::seek(std::uint64_t frame) {
    const std::uint64_t target = std::min(frame, length_);
    const off_t reached = mpg123_seek(handle_->get(), static_cast<off_t>(target), SEEK_SET);
    ended_ = reached < 0;
    if (reached < 0) {
        return target;
    }
    // Where damage mixes frames of different sizes, mpg123 counts positions
    // in the size of the frame at hand and may report one past the end.
    return std::min(static_cast<std::uint64_t>(reached), length_);
}

}  // namespace audio
