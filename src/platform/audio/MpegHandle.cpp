/*
 * Creates and configures an mpg123 handle whose input is a FileWindow, reached through
 * plain-function callbacks that receive the window's address. open builds the object first, so the
 * window already has its final address. It then makes the handle, sets its flags and accepted
 * formats, installs the callbacks and only then opens the window. The destructor closes and
 * deletes the handle.
 */
#include "platform/audio/MpegHandle.h"

#include <mpg123.h>

#include <limits>

namespace audio {

namespace {

// The read callback; the window's -1 on error passes through unchanged.
mpg123_ssize_t readWindow(void* window, void* out, std::size_t bytes) {
    return static_cast<FileWindow*>(window)->read(out, bytes);
}

// In mpg123's own offsets, which may be narrower than the window's.
off_t seekWindow(void* window, off_t offset, int whence) {
    const std::int64_t reached = static_cast<FileWindow*>(window)->seek(offset, whence);
    // A position too large for off_t is reported as a failure.
    return reached <= std::numeric_limits<off_t>::max() ? static_cast<off_t>(reached) : -1;
}

bool configure(mpg123_handle* handle, long rate, int channels, int encoding) {
    if (mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0) != MPG123_OK ||
        mpg123_param(handle, MPG123_RESYNC_LIMIT, -1, 0.0) != MPG123_OK ||
        mpg123_format_none(handle) != MPG123_OK) {
        return false;
    }
    const int channelSet =
        channels == 0 ? MPG123_MONO | MPG123_STEREO : (channels == 1 ? MPG123_MONO : MPG123_STEREO);
    if (rate != 0) {
        return mpg123_format(handle, rate, channelSet, encoding) == MPG123_OK;
    }
    // With no rate asked for, every rate mpg123 lists is allowed in the one encoding.
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        if (mpg123_format(handle, rates[i], channelSet, encoding) != MPG123_OK) {
            return false;
        }
    }
    return true;
}

}  // namespace

MpegHandle::MpegHandle(FileReader file, std::int64_t begin, std::int64_t end)
    : window_(file, begin, end) {}

MpegHandle::~MpegHandle() {
    if (handle_ != nullptr) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
}

std::unique_ptr<MpegHandle> MpegHandle::open(FileReader file, std::int64_t begin, std::int64_t end,
                                             long rate, int channels, int encoding,
                                             std::string& error) {
    std::unique_ptr<MpegHandle> handle(new MpegHandle(file, begin, end));
    int code = MPG123_OK;
    handle->handle_ = mpg123_new(nullptr, &code);
    // On any failure the partly built object is destroyed, and its destructor frees a handle
    // already made.
    if (handle->handle_ == nullptr || !configure(handle->handle_, rate, channels, encoding) ||
        mpg123_replace_reader_handle(handle->handle_, readWindow, seekWindow, nullptr) !=
            MPG123_OK) {
        error = "cannot start the MP3 decoder";
        return nullptr;
    }
    // The callbacks are installed before this open, since the opened handle reads through them.
    if (mpg123_open_handle(handle->handle_, &handle->window_) != MPG123_OK) {
        error = "not an MP3 file";
        return nullptr;
    }
    return handle;
}

}  // namespace audio
