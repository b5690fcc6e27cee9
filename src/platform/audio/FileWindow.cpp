/*
 * Presents a byte range of a FileReader as a seekable stream with its own offsets. Reads are
 * served from a 16 KiB buffer that fill reloads from the current position whenever a read falls
 * outside it. position_ is the only cursor: seek moves it without touching the buffer, so seeking
 * within the buffered range costs no file read.
 */
#include "platform/audio/FileWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace audio {

namespace {

// A few dozen frames: the decoder reads a header, then a body, frame by frame.
constexpr std::size_t bufferBytes = 16 * 1024;

}  // namespace

// An end before begin gives an empty window rather than a negative size.
FileWindow::FileWindow(FileReader file, std::int64_t begin, std::int64_t end)
    : file_(file),
      begin_(begin),
      size_(std::max<std::int64_t>(end - begin, 0)),
      buffer_(bufferBytes) {}

std::int64_t FileWindow::read(void* out, std::size_t bytes) {
    auto* target = static_cast<unsigned char*>(out);
    std::size_t done = 0;
    while (done < bytes && position_ < size_) {
        const bool inBuffer = position_ >= bufferStart_ &&
                              position_ < bufferStart_ + static_cast<std::int64_t>(buffered_);
        if (!inBuffer) {
            // A failed fill still returns what was already copied; -1 comes back only when nothing
            // was.
            if (!fill()) {
                return done > 0 ? static_cast<std::int64_t>(done) : -1;
            }
            if (buffered_ == 0) {
                break;  // the file is shorter than it was
            }
        }
        const auto offset = static_cast<std::size_t>(position_ - bufferStart_);
        const std::size_t count = std::min(bytes - done, buffered_ - offset);
        std::memcpy(target + done, buffer_.data() + offset, count);
        done += count;
        position_ += static_cast<std::int64_t>(count);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t FileWindow::seek(std::int64_t offset, int whence) {
    std::int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = position_;
    } else if (whence == SEEK_END) {
        base = size_;
    } else if (whence != SEEK_SET) {
        errno = EINVAL;
        return -1;
    }
    // Past the end is allowed, as in a file; reading there gives nothing.
    if (offset < -base || offset > std::numeric_limits<std::int64_t>::max() - base) {
        errno = EINVAL;
        return -1;
    }
    position_ = base + offset;
    return position_;
}

bool FileWindow::fill() {
    bufferStart_ = position_;
    buffered_ = 0;
    // Never reads past the window: at position 16384 of a 20000-byte window, 3616 bytes are
    // wanted.
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(buffer_.size()), size_ - position_));
    while (buffered_ < wanted) {
        const std::int64_t got =
            file_.readAt(buffer_.data() + buffered_, wanted - buffered_,
                         begin_ + position_ + static_cast<std::int64_t>(buffered_));
        if (got < 0) {
            return false;
        }
        // A zero from readAt ends the fill early, leaving buffered_ as far as the file went.
        if (got == 0) {
            break;
        }
        buffered_ += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace audio
