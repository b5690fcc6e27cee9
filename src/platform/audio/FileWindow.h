#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/RegularFile.h"

namespace audio {

// Bytes [begin, end) of an open file, read as a file of their own. It reads
// at offsets, so any number of windows share one open file, and through a
// buffer, since the decoder asks for a few bytes at a time.
class FileWindow {
public:
    FileWindow(FileReader file, std::int64_t begin, std::int64_t end);

    // Like read(2): fewer bytes only at the end of the window, -1 on an error.
    std::int64_t read(void* out, std::size_t bytes);
    // Like lseek(2), in the window's own offsets; -1 before its start.
    std::int64_t seek(std::int64_t offset, int whence);

private:
    bool fill();

    FileReader file_;
    std::int64_t begin_;
    std::int64_t size_;
    std::int64_t position_ = 0;
    std::vector<unsigned char> buffer_;
    // The window offset of buffer_[0], and how many bytes of it are valid.
    std::int64_t bufferStart_ = 0;
    std::size_t buffered_ = 0;
};

}  // namespace audio
