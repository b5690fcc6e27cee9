#include "capture/UnnamedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "capture/WriteAll.h"

namespace {

// Made with a name and unlinked at once, where the file system or the kernel
// cannot make one without a name.
int namedThenUnlinked(const std::string& folder, int& error) {
    std::string path = folder + "/vurntalvek-sound-XXXXXX";
    const int fd = mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    unlink(path.data());
    return fd;
}

}  // namespace

std::string UnnamedFile::folder() {
    const char* chosen = std::getenv("TMPDIR");
    return chosen != nullptr && *chosen != '\0' ? chosen : "/tmp";
}

std::unique_ptr<UnnamedFile> UnnamedFile::create(int& error) {
    const std::string where = folder();
    int fd = open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        // Kernels before O_TMPFILE see a folder opened for writing.
        if (error != EOPNOTSUPP && error != EISDIR) {
            return nullptr;
        }
        fd = namedThenUnlinked(where, error);
        if (fd < 0) {
            return nullptr;
        }
    }
    return std::unique_ptr<UnnamedFile>(new UnnamedFile(fd));
}

UnnamedFile::~UnnamedFile() {
    close(fd_);
}

int UnnamedFile::write(const void* data, std::size_t size) {
    return writeAll(fd_, data, size);
}

int UnnamedFile::rewind() {
    return lseek(fd_, 0, SEEK_SET) == 0 ? 0 : errno;
}
