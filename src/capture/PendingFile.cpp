#include "capture/PendingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "capture/WriteAll.h"

const char pendingSuffix[] = ".partial-";

namespace {

constexpr std::size_t tagLength = 6;

std::string randomTag() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string tag(tagLength, ' ');
    for (char& c : tag) {
        c = letters[pick(source)];
    }
    return tag;
}

// The final path's name with what marks it pending, cut where the whole would
// be longer than a name may be in that folder: any name that is legal as the
// final one also gets a temporary one.
std::string pendingStem(const std::string& finalPath) {
    const std::size_t slash = finalPath.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = slash == std::string::npos ? "." : finalPath.substr(0, slash + 1);
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t added = std::strlen(pendingSuffix) + tagLength;
    const std::size_t most = longest > static_cast<long>(added)
                                 ? static_cast<std::size_t>(longest) - added
                                 : std::string::npos;
    const std::size_t nameLength = finalPath.size() - nameStart;
    return finalPath.substr(0, nameStart + std::min(nameLength, most)) + pendingSuffix;
}

}  // namespace

std::unique_ptr<PendingFile> PendingFile::create(const std::string& finalPath, int& error) {
    const std::string stem = pendingStem(finalPath);
    // Unlike mkstemp, open applies the umask, so the final file gets the usual mode.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = stem + randomTag();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return std::unique_ptr<PendingFile>(new PendingFile(finalPath, std::move(path), fd));
        }
        if (errno != EEXIST) {
            error = errno;
            return nullptr;
        }
    }
    error = EEXIST;
    return nullptr;
}

PendingFile::PendingFile(std::string finalPath, std::string temporaryPath, int fd)
    : finalPath_(std::move(finalPath)), temporaryPath_(std::move(temporaryPath)), fd_(fd) {}

PendingFile::~PendingFile() {
    if (fd_ >= 0) {
        close(fd_);
    }
    if (!committed_) {
        unlink(temporaryPath_.c_str());
    }
}

int PendingFile::write(const void* data, std::size_t size) {
    return writeAll(fd_, data, size);
}

int PendingFile::flush() {
    if (fd_ < 0) {
        return 0;
    }
    int error = fsync(fd_) == 0 ? 0 : errno;
    if (close(fd_) != 0 && error == 0) {
        error = errno;
    }
    fd_ = -1;
    return error;
}

int PendingFile::commit() {
    if (const int error = flush()) {
        return error;
    }
    if (rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) {
        return errno;
    }
    committed_ = true;
    return 0;
}

int PendingFile::commitIfAbsent() {
    if (const int error = flush()) {
        return error;
    }
    // A hard link fails where the name exists, where a rename would replace
    // it; network file systems have links. FAT has none, but a rename that
    // does not replace.
    if (link(temporaryPath_.c_str(), finalPath_.c_str()) == 0) {
        unlink(temporaryPath_.c_str());
    } else if (errno != EPERM) {
        return errno;
    } else if (renameat2(AT_FDCWD, temporaryPath_.c_str(), AT_FDCWD, finalPath_.c_str(),
                         RENAME_NOREPLACE) != 0) {
        return errno;
    }
    committed_ = true;
    return 0;
}

int creationError(const std::string& path) {
    // The folder part, trailing slashes aside; "." when there is none.
    const std::size_t end = path.find_last_not_of('/');
    const std::size_t slash = end == std::string::npos ? end : path.rfind('/', end);
    const std::string folder =
        slash == std::string::npos ? "." : path.substr(0, std::max<std::size_t>(slash, 1));
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
        return errno;
    }
    if (!S_ISDIR(info.st_mode)) {
        return ENOTDIR;
    }
    return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

std::string cannotWrite(const std::string& path, int reason) {
    const char* advice = reason == ENOSPC || reason == EDQUOT
                             ? "make room there or write somewhere else"
                             : "give a place you can write to";
    return "cannot write \"" + path + "\": " + std::strerror(reason) + "; " + advice;
}
