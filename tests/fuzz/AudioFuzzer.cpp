#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/audio/Decoder.h"

// Opens any bytes as the music file, by path as the programs do, and plays
// them through: to the end, then from a few seeks. The sanitizers catch
// memory and undefined-behaviour faults; the checks below catch broken
// promises of the decoder's interface.
namespace {

// Ten minutes at the highest MPEG rate: far more than any input of a few
// dozen kilobytes holds, so a read that gets there would never end.
constexpr std::uint64_t maxFrames = 48000 * 60 * 10;
constexpr std::size_t blockFrames = 4096;

void check(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

// A file in memory, rewritten for each input: no disk, and a real path that
// goes through the same open and stat as any music file.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("music.mp3", MFD_CLOEXEC)) {
        check(fd_ >= 0, "a file in memory");
    }

    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

    void write(const std::uint8_t* data, std::size_t size) {
        check(ftruncate(fd_, 0) == 0, "the file in memory empties");
        std::size_t done = 0;
        while (done < size) {
            const ssize_t written = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            check(written > 0, "the file in memory takes the input");
            done += static_cast<std::size_t>(written);
        }
    }

private:
    int fd_;
};

std::uint64_t readToTheEnd(audio::Decoder& decoder, std::uint64_t limit) {
    std::vector<std::int16_t> block(blockFrames * static_cast<std::size_t>(decoder.channels()));
    std::uint64_t frames = 0;
    while (frames < limit) {
        const std::size_t got = decoder.read(block.data(), blockFrames);
        check(got <= blockFrames, "read gives at most the frames asked for");
        if (got == 0) {
            break;
        }
        frames += got;
    }
    return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    static const std::string path = file.path();
    file.write(data, size);

    std::string error;
    const std::unique_ptr<audio::Decoder> decoder = audio::Decoder::open(path.c_str(), error);
    if (decoder == nullptr) {
        check(!error.empty(), "a refusal says why");
        return 0;
    }
    check(decoder->rate() > 0 && (decoder->channels() == 1 || decoder->channels() == 2),
          "an open file has a rate and one or two channels");
    const std::uint64_t length = decoder->lengthFrames();
    check(length > 0, "an open file is not empty");
    check(readToTheEnd(*decoder, maxFrames) < maxFrames, "reading comes to an end");

    // The middle, a place picked by the input's first bytes, and the end.
    std::uint64_t picked = 0;
    for (std::size_t i = 0; i < size && i < 4; ++i) {
        picked = picked << 8 | data[i];
    }
    for (const std::uint64_t target : {length / 2, picked % (length + 1), length}) {
        check(decoder->seek(target) <= length, "a seek stays within the length");
        readToTheEnd(*decoder, 3 * blockFrames);
    }
    return 0;
}
