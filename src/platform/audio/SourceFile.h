#pragma once

#include <cstdint>
#include <string>

#include "platform/RegularFile.h"

namespace audio {

// An open music file: a regular file, readable and not empty. Checking this
// before the decoder sees the file gives the caller a reason it can show (errno
// is lost inside the decoder), and keeps pipes and devices, which could block
// or never end, away from it.
class SourceFile {
public:
    // Returns an invalid file and sets `error` when the path cannot be played.
    static SourceFile open(const char* path, std::string& error);

    bool valid() const { return file_.valid(); }
    FileReader reader() const { return file_.reader(); }
    // The size in bytes when it was opened.
    std::int64_t size() const { return file_.size(); }

private:
    RegularFile file_;
};

}  // namespace audio
