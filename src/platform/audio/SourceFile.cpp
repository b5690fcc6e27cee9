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

}  // namespace

SourceFile SourceFile::open(const char* path, std::string& error) {
    if (path == nullptr || *path == '\0') {
        error = "no such file";
        return {};
    }
    SourceFile file(::open(path, O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        error = describeErrno(errno);
        return {};
    }
    struct stat info {};
    if (fstat(file.fd_, &info) != 0) {
        error = describeErrno(errno);
        return {};
    }
    // open() succeeds on a directory; only reading it fails.
    if (S_ISDIR(info.st_mode)) {
        error = describeErrno(EISDIR);
        return {};
    }
    if (S_ISREG(info.st_mode) && info.st_size == 0) {
        error = "empty file";
        return {};
    }
    return file;
}

SourceFile::SourceFile(SourceFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SourceFile& SourceFile::operator=(SourceFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SourceFile::~SourceFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace audio
