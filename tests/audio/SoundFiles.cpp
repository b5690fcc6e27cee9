/*
 * Makes MP3 files for the audio tests by running outside programs: the soundtrack tool for the
 * two- and three-second music, and sox for resampled copies and sines. joinFiles builds its file
 * by copying bytes. Each program run goes through make, which waits up to a minute and throws on
 * failure. soundFiles builds both music files once, in a function-local static whose temporary
 * folder lives as long as the process, and convertWithSox reads from them.
 */
#include "SoundFiles.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include "RunProgram.h"

namespace audio_test {

namespace {

// Each of these writes a few seconds of MP3 in well under a second.
constexpr std::chrono::seconds makingTimeout{60};

void make(const std::vector<std::string>& argv) {
    const ProgramResult made = runProgram(argv, makingTimeout);
    // A nonzero status throws with the program's name and its error output, so a test stops on the
    // cause rather than on a missing file.
    if (made.status != 0) {
        throw std::runtime_error(argv[0] + " failed with status " + std::to_string(made.status) +
                                 ": " + made.err);
    }
}

std::string makeMusic(const TempFolder& dir, int seconds) {
    const std::string path = dir.file("music" + std::to_string(seconds) + ".mp3");
    make({VURNTALVEK_SOUNDTRACK_TOOL, "--seconds", std::to_string(seconds), path});
    return path;
}

struct MadeFiles {
    TempFolder dir{"vurntalvek-audio"};
    // Members initialise in declaration order, so dir exists before makeMusic writes into it.
    SoundFiles files{makeMusic(dir, 3), makeMusic(dir, 2)};
};

}  // namespace

const SoundFiles& soundFiles() {
    // Built on the first call only; if building throws, the next call tries again.
    static const MadeFiles made;
    return made.files;
}

std::string convertWithSox(const TempFolder& dir, int rate, int channels) {
    const std::string path =
        dir.file("music-" + std::to_string(rate) + "-" + std::to_string(channels) + ".mp3");
    // Reads the two-second music and writes it at the given rate and channel count.
    make({"sox", "-q", soundFiles().twoSeconds, "-r", std::to_string(rate), "-c",
          std::to_string(channels), path});
    return path;
}

std::string sineWithSox(const TempFolder& dir, int rate, int channels, int hertz, int seconds) {
    const std::string path = dir.file("sine-" + std::to_string(hertz) + "-" + std::to_string(rate) +
                                      "-" + std::to_string(channels) + ".mp3");
    make({"sox", "-q", "-n", "-r", std::to_string(rate), "-c", std::to_string(channels), path,
          "synth", std::to_string(seconds), "sine", std::to_string(hertz), "vol", "0.5"});
    return path;
}

std::string joinFiles(const TempFolder& dir, const std::vector<std::string>& parts) {
    // The counter gives every joined file its own name, so a later join in the same folder never
    // overwrites an earlier one.
    static int made = 0;
    const std::string path = dir.file("joined-" + std::to_string(++made) + ".mp3");
    std::string bytes;
    for (const std::string& part : parts) {
        bytes += readFile(part);
    }
    writeFile(path, bytes);
    return path;
}

}  // namespace audio_test
