#pragma once

#include <sys/types.h>

#include <string>

// A file opened for reading only once it is known to be a regular file. A
// named pipe waits for a writer, a device may never end and a socket cannot
// be read as a file, so each is refused before anything could wait on it.
class RegularFile {
public:
    // Invalid when `path` cannot be opened (errorNumber() says why) or is no
    // regular file (kind() says what it is instead).
    static RegularFile open(const std::string& path);

    RegularFile() = default;
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Another owner (a stdio stream) closes the descriptor from now on.
    void forget() { fd_ = -1; }
    // The size in bytes when it was opened.
    off_t size() const { return size_; }
    // The errno value of a failed open, 0 otherwise.
    int errorNumber() const { return error_; }
    // What a path that is no regular file names: "a named pipe", "a device",
    // "a socket", "a folder" or "not a regular file"; empty otherwise.
    const std::string& kind() const { return kind_; }

    // "not a regular file (a named pipe)", or the system's reason, lower case.
    std::string whyNot() const;

private:
    int fd_ = -1;
    off_t size_ = 0;
    int error_ = 0;
    std::string kind_;
};
