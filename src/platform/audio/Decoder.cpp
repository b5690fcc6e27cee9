#include "platform/audio/Decoder.h"

#include <algorithm>
#include <utility>

#include <mpg123.h>

namespace audio {

namespace {

constexpr int outputEncoding = MPG123_ENC_SIGNED_16;

// Quiet, gapless, and 16-bit output at whatever rate and channel count the
// file has, so positions count the file's own frames.
bool configure(mpg123_handle* handle) {
    if (mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0) != MPG123_OK) {
        return false;
    }
    if (mpg123_param(handle, MPG123_RESYNC_LIMIT, -1, 0.0) != MPG123_OK) {
        return false;
    }
    if (mpg123_format_none(handle) != MPG123_OK) {
        return false;
    }
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        if (mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, outputEncoding) !=
            MPG123_OK) {
            return false;
        }
    }
    return true;
}

// Pins the output to the first frame's format: a stray frame of another rate
// further on (garbage read as a frame) is then converted, not switched to.
bool pinFormat(mpg123_handle* handle, long rate, int channels) {
    return mpg123_format_none(handle) == MPG123_OK &&
           mpg123_format(handle, rate, channels, outputEncoding) == MPG123_OK;
}

}  // namespace

void Decoder::HandleDeleter::operator()(mpg123_handle_struct* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
}

Decoder::Decoder(SourceFile file, std::unique_ptr<mpg123_handle_struct, HandleDeleter> handle)
    : file_(std::move(file)), handle_(std::move(handle)) {}

Decoder::~Decoder() = default;

std::unique_ptr<Decoder> Decoder::open(const char* path, std::string& error) {
    SourceFile file = SourceFile::open(path, error);
    if (!file.valid()) {
        return nullptr;
    }
    int code = MPG123_OK;
    std::unique_ptr<mpg123_handle_struct, HandleDeleter> handle(mpg123_new(nullptr, &code));
    if (!handle || !configure(handle.get())) {
        error = "cannot start the MP3 decoder";
        return nullptr;
    }
    const int fd = file.fd();
    std::unique_ptr<Decoder> decoder(new Decoder(std::move(file), std::move(handle)));
    mpg123_handle* mh = decoder->handle_.get();

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open_fd(mh, fd) != MPG123_OK ||
        mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK ||
        !pinFormat(mh, rate, channels) || mpg123_scan(mh) != MPG123_OK) {
        error = "not an MP3 file";
        return nullptr;
    }
    const off_t length = mpg123_length(mh);
    if (length <= 0 || rate <= 0) {
        error = "not an MP3 file";
        return nullptr;
    }
    decoder->rate_ = static_cast<int>(rate);
    decoder->channels_ = channels;
    decoder->lengthFrames_ = static_cast<std::uint64_t>(length);
    return decoder;
}

std::size_t Decoder::read(std::int16_t* out, std::size_t frames) {
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels_);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    const std::size_t wanted = frames * frameBytes;
    std::size_t filled = 0;
    // mpg123 may hand back nothing a few times in a row (a new-format notice,
    // a resync); a long run of that means there is nothing left to decode.
    int idle = 0;
    while (!ended_ && filled < wanted && idle < 64) {
        std::size_t done = 0;
        const int code = mpg123_read(handle_.get(), bytes + filled, wanted - filled, &done);
        filled += done;
        idle = done == 0 ? idle + 1 : 0;
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) {
            ended_ = true;
        }
    }
    // Never hand out half a frame.
    return filled / frameBytes;
}

std::uint64_t Decoder::seek(std::uint64_t frame) {
    const std::uint64_t target = std::min(frame, lengthFrames_);
    const off_t reached = mpg123_seek(handle_.get(), static_cast<off_t>(target), SEEK_SET);
    ended_ = reached < 0;
    return reached < 0 ? target : static_cast<std::uint64_t>(reached);
}

}  // namespace audio
