#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads an open file at any offset without moving a position that another
// reader shares. It only names the file: valid while the RegularFile that
// opened it stays open, wherever that object moves.
class FileReader {
public:
    explicit FileReader(std::intptr_t handle) : handle_(handle) {}

    // Up to `bytes` from `offset`: the count read, 0 at the end, -1 on an error.
    std::int64_t readAt(void* out, std::size_t bytes, std::int64_t offset) const;

private:
    std::intptr_t handle_;
};

// A file opened for reading only once it is known to be a regular file. A
// named pipe waits for a writer, a device may never end and a socket cannot
// be read as a file, so each is refused before anything could wait on it.
class RegularFile {
public:
    // Invalid when `path` (UTF-8) cannot be opened (errorNumber() says why) or
    // is no regular file (kind() says what it is instead).
    static RegularFile open(const std::string& path);

    RegularFile() = default;
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    bool valid() const { return handle_ != invalidHandle; }
    FileReader reader() const { return FileReader(handle_); }
    // The descriptor, for the capture program's reads and stdio on Linux.
    int fd() const { return static_cast<int>(handle_); }
    // Another owner (a stdio stream) closes the descriptor from now on.
    void forget() { handle_ = invalidHandle; }
    // The size in bytes when it was opened.
    std::int64_t size() const { return size_; }
    // The errno value of a failed open, 0 otherwise.
    int errorNumber() const { return error_; }
    // What a path that is no regular file names: "a named pipe", "a device",
    // "a socket", "a folder" or "not a regular file"; empty otherwise.
    const std::string& kind() const { return kind_; }

    // "not a regular file (a named pipe)", or the system's reason, lower case.
    std::string whyNot() const;

private:
    // A POSIX descriptor or a Windows handle; -1 is neither.
    static constexpr std::intptr_t invalidHandle = -1;
    static void close(std::intptr_t handle);

    std::intptr_t handle_ = invalidHandle;
    std::int64_t size_ = 0;
    int error_ = 0;
    std::string kind_;
};
