#pragma once

#include <cstddef>
#include <memory>
#include <string>

// A file written under a temporary name beside its final one,
// "<final>.partial-XXXXXX" (the final name cut short where the whole would be
// too long a name), and given the final name only once it is whole,
// so the final name never holds a cut-off file. Dropped before that, it is
// removed. Errors are errno values.
class PendingFile {
public:
    // Creates the temporary file (mode 0666 less the umask) in the final one's folder.
    static std::unique_ptr<PendingFile> create(const std::string& finalPath, int& error);

    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& temporaryPath() const { return temporaryPath_; }

    int write(const void* data, std::size_t size);

    // Puts the data on the disk and closes the file: a network file system
    // may only tell of a full disk here. Commit does it when not done yet.
    int flush();

    // Renames the file over the final name.
    int commit();

    // As commit, but only when nothing has the final name yet: EEXIST otherwise,
    // and the file stays pending. Atomic, so of several processes one wins.
    int commitIfAbsent();

private:
    PendingFile(std::string finalPath, std::string temporaryPath, int fd);

    std::string finalPath_;
    std::string temporaryPath_;
    int fd_;
    bool committed_ = false;
};

// The errno value that making a file or folder at `path` would fail with, as
// far as the folder it would go in tells (missing, not a folder, not
// writable), or 0; makes nothing.
int creationError(const std::string& path);

// The suffix the temporary names carry, after the final name.
extern const char pendingSuffix[];

// "cannot write "PATH": REASON; " and what to do about that reason.
std::string cannotWrite(const std::string& path, int reason);
