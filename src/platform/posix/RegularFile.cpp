#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Empty for a regular file.
std::string kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a regular file";
}

}  // namespace

std::int64_t FileReader::readAt(void* out, std::size_t bytes, std::int64_t offset) const {
    for (;;) {
        const ssize_t got =
            pread(static_cast<int>(handle_), out, bytes, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

RegularFile RegularFile::open(const std::string& path) {
    RegularFile file;
    // Looked at before opening: opening a pipe waits for a writer, and
    // opening a device may act on it.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        file.error_ = errno;
        return file;
    }
    if (file.kind_ = kindOf(info.st_mode); !file.kind_.empty()) {
        return file;
    }
    // O_NONBLOCK in case the path was swapped for a pipe since: the open then
    // returns at once and the second look refuses it. It changes nothing for
    // a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.error_ = errno;
        return file;
    }
    if (fstat(fd, &info) != 0) {
        file.error_ = errno;
        ::close(fd);
        return file;
    }
    if (file.kind_ = kindOf(info.st_mode); !file.kind_.empty()) {
        ::close(fd);
        return file;
    }
    // Reads from here on may wait for the disk as any file's do.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.handle_ = fd;
    file.size_ = info.st_size;
    return file;
}

void RegularFile::close(std::intptr_t handle) {
    ::close(static_cast<int>(handle));
}
