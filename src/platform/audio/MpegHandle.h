#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/FileWindow.h"

struct mpg123_handle_struct;

namespace audio {

// An mpg123 decoder reading one window of the music file: quiet, gapless,
// resyncing past any amount of damage.
class MpegHandle {
public:
    // Accepts output at `rate` Hz (every rate when 0) with `channels` (one or
    // two when 0) in `encoding`. Null, with `error` set, when mpg123 cannot
    // start or the window cannot be opened.
    static std::unique_ptr<MpegHandle> open(FileReader file, std::int64_t begin, std::int64_t end,
                                            long rate, int channels, int encoding,
                                            std::string& error);

    ~MpegHandle();
    MpegHandle(const MpegHandle&) = delete;
    MpegHandle& operator=(const MpegHandle&) = delete;

    mpg123_handle_struct* get() const { return handle_; }

private:
    MpegHandle(FileReader file, std::int64_t begin, std::int64_t end);

    // mpg123 reads through it until the handle is deleted, so it lives as
    // long as this object, at a fixed address.
    FileWindow window_;
    mpg123_handle_struct* handle_ = nullptr;
};

}  // namespace audio
