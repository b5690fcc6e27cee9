#pragma once

#include <cstddef>
#include <memory>
#include <string>

// A file without a name in the system's temporary folder ($TMPDIR, else
// /tmp): it goes when the last descriptor open on it closes, ours or a
// child's, so nothing is left behind even when the program is killed.
class UnnamedFile {
public:
    // Null with `error` set to an errno value when none can be made there.
    static std::unique_ptr<UnnamedFile> create(int& error);

    ~UnnamedFile();
    UnnamedFile(const UnnamedFile&) = delete;
    UnnamedFile& operator=(const UnnamedFile&) = delete;

    int fd() const { return fd_; }

    // 0, or the errno that stopped it.
    int write(const void* data, std::size_t size);
    // Back to the start, for whoever reads it next.
    int rewind();

    // The folder the file lies in, to name in an error.
    static std::string folder();

private:
    explicit UnnamedFile(int fd) : fd_(fd) {}

    int fd_;
};
