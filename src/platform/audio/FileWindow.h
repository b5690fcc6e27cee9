#pragma once

#include <cstddef>
#include <vector>

#include <sys/types.h>

namespace audio {

// Bytes [begin, end) of an open file, read as a file of their own. It reads
// with pread, so any number of windows share one descriptor, and through a
// buffer, since the decoder asks for a few bytes at a time.
class FileWindow {
public:
    FileWindow(int fd, off_t begin, off_t end);

    // Like read(2): fewer bytes only at the end of the window, -1 on an error.
    ssize_t read(void* out, std::size_t bytes);
    // Like lseek(2), in the window's own offsets; -1 before its start.
    off_t seek(off_t offset, int whence);

private:
    bool fill();

    int fd_;
    off_t begin_;
    off_t size_;
    off_t position_ = 0;
    std::vector<unsigned char> buffer_;
    // The window offset of buffer_[0], and how many bytes of it are valid.
    off_t bufferStart_ = 0;
    std::size_t buffered_ = 0;
};

}  // namespace audio
