/*
 * Opens a music file through RegularFile and turns each refusal into a short reason.
 */
#include "platform/audio/SourceFile.h"

#include <cerrno>
#include <utility>

namespace audio {

namespace {

// The reasons people know, in the words the music's error line uses.
std::string describe(const RegularFile& file) {
    // A folder is named as one, whatever the error number says.
    if (file.kind() == "a folder") {
        return "is a directory";
    }
    switch (file.errorNumber()) {
        case ENOENT:
        case ENOTDIR:
            return "no such file";
        case EACCES:
        case EPERM:
            return "permission denied";
        // Other errors keep RegularFile's own wording.
        default:
            return file.whyNot();
    }
}

}  // namespace

SourceFile SourceFile::open(const char* path, std::string& error) {
    if (path == nullptr || *path == '\0') {
        error = "no such file";
        return {};
    }
    SourceFile source;
    source.file_ = RegularFile::open(path);
    if (!source.valid()) {
        error = describe(source.file_);
        return {};
    }
    // An empty file is refused here, as a file that cannot be played.
    if (source.size() == 0) {
        error = "empty file";
        return {};
    }
    return source;
}

}  // namespace audio
