#include "platform/audio/PartScan.h"

#include <string>

#include <mpg123.h>

#include "platform/audio/MpegHandle.h"

namespace audio {

namespace {

// Shorter runs (about a fifth of a second at most) are taken as damage.
constexpr long minPartFrames = 8;
// Each part keeps a decoder open; past this, the rest of the file stays in
// the last part and mpg123 converts what it finds there.
constexpr std::size_t maxParts = 32;

struct Run {
    std::int64_t begin;
    long rate;
    int frameSamples;
    long frames;
};

class Runs {
public:
    // Ends `run`: a short one is merged into the part before it, or into the
    // first part when it comes first; one like the part before continues it.
    void close(Run run) {
        if (run.frames < minPartFrames) {
            if (!kept_.empty()) {
                kept_.back().frames += run.frames;
            }
            return;
        }
        if (!kept_.empty() && kept_.back().rate == run.rate &&
            kept_.back().frameSamples == run.frameSamples) {
            kept_.back().frames += run.frames;
            return;
        }
        if (kept_.empty()) {
            run.begin = 0;
        }
        kept_.push_back(run);
    }

    bool full() const { return kept_.size() >= maxParts; }

    std::vector<FilePart> parts(std::int64_t size) const {
        std::vector<FilePart> parts;
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            const std::int64_t end = i + 1 < kept_.size() ? kept_[i + 1].begin : size;
            parts.push_back({kept_[i].begin, end, kept_[i].rate});
        }
        return parts;
    }

private:
    std::vector<Run> kept_;
};

}  // namespace

std::vector<FilePart> findParts(FileReader file, std::int64_t size) {
    std::string error;
    const std::unique_ptr<MpegHandle> handle =
        MpegHandle::open(file, 0, size, 0, 0, MPG123_ENC_SIGNED_16, error);
    if (handle == nullptr) {
        return {};
    }
    mpg123_handle* mh = handle->get();
    Runs runs;
    Run current{0, 0, 0, 0};
    int code = MPG123_OK;
    while (!runs.full() &&
           ((code = mpg123_framebyframe_next(mh)) == MPG123_OK || code == MPG123_NEW_FORMAT)) {
        mpg123_frameinfo2 info{};
        if (mpg123_info2(mh, &info) != MPG123_OK) {
            break;
        }
        const int frameSamples = mpg123_spf(mh);
        if (current.frames > 0 && info.rate == current.rate &&
            frameSamples == current.frameSamples) {
            ++current.frames;
            continue;
        }
        if (current.frames > 0) {
            runs.close(current);
        }
        current = {mpg123_framepos(mh), info.rate, frameSamples, 1};
    }
    if (current.frames > 0 && !runs.full()) {
        runs.close(current);
    }
    return runs.parts(size);
}

}  // namespace audio
