#pragma once

#include <string>

#include <sys/types.h>

namespace audio {

// An open music file: a regular file, readable and not empty. Checking this
// before the decoder sees the file gives the caller a reason it can show (errno
// is lost inside the decoder), and keeps pipes and devices, which could block
// or never end, away from it.
class SourceFile {
public:
    // Returns an invalid file and sets `error` when the path cannot be played.
    static SourceFile open(const char* path, std::string& error);

    SourceFile() = default;
    SourceFile(SourceFile&& other) noexcept;
    SourceFile& operator=(SourceFile&& other) noexcept;
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;
    ~SourceFile();

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // The size in bytes when it was opened.
    off_t size() const { return size_; }

private:
    explicit SourceFile(int fd) : fd_(fd) {}

    int fd_ = -1;
    off_t size_ = 0;
};

}  // namespace audio
