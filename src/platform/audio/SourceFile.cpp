#include "platform/audio/SourceFile.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace audio {

namespace {

std::string describeErrno(int code) {
    switch (code) {
        case ENOENT:
        case ENOTDIR:
            return "no such file";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EISDIR:
            return "is a directory";
        default: {
            std::string text = std::strerror(code);
            if (!text.empty()) {
                text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
            }
            return text;
        }
    }
}

// Empty for a directory (reading it tells) or a regular file. A pipe or a
// device could block the program or never end, so it is refused outright.
std::string refusedKind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return describeErrno(EISDIR);
    }
    if (S_ISFIFO(mode)) {
        return "not a regular file (a named pipe)";
    }
    if (S_ISSOCK(mode)) {
        return "not a regular file (a socket)";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "not a regular file (a device)";
    }
    if (!S_ISREG(mode)) {
        return "not a regular file";
    }
    return {};
}

}  // namespace

SourceFile SourceFile::open(const char* path, std::string& error) {
    if (path == nullptr || *path == '\0') {
        error = "no such file";
        return {};
    }
    // Looked at before opening: opening a pipe waits for a writer, and
    // opening a device may act on it.
    struct stat info {};
    if (::stat(path, &info) != 0) {
        error = describeErrno(errno);
        return {};
    }
    if (std::string refused = refusedKind(info.st_mode); !refused.empty()) {
        error = std::move(refused);
        return {};
    }
    // O_NONBLOCK in case the path was swapped for a pipe since: the open then
    // returns at once and the check below refuses it. It changes nothing for
    // a regular file.
    SourceFile file(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) {
        error = describeErrno(errno);
        return {};
    }
    if (fstat(file.fd_, &info) != 0) {
        error = describeErrno(errno);
        return {};
    }
    if (std::string refused = refusedKind(info.st_mode); !refused.empty()) {
        error = std::move(refused);
        return {};
    }
    if (info.st_size == 0) {
        error = "empty file";
        return {};
    }
    file.size_ = info.st_size;
    return file;
}

SourceFile::SourceFile(SourceFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

SourceFile& SourceFile::operator=(SourceFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

SourceFile::~SourceFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace audio
