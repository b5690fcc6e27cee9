#pragma once

#include <cstdint>
#include <vector>

#include "platform/RegularFile.h"

namespace audio {

// A stretch of the file whose frames share one sample rate and frame size,
// as when MP3 files of different rates are joined into one.
struct FilePart {
    std::int64_t begin;
    std::int64_t end;
    long rate;
};

// Walks the frame headers of the whole file, without decoding, and cuts it
// where the sample rate or the frame size changes. A few frames of another
// kind are damage, not a part: they stay inside the part around them. The
// first part begins at 0 and the last ends at `size`; empty when the file
// cannot be read as MPEG frames.
std::vector<FilePart> findParts(FileReader file, std::int64_t size);

}  // namespace audio
