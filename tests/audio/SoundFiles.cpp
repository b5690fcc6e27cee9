#include "SoundFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace audio_test {

namespace {

std::string makeMusic(const TempDir& dir, int seconds) {
    const std::string path = dir.file("music" + std::to_string(seconds) + ".mp3");
    const std::string command = std::string("'") + VURNTALVEK_SOUNDTRACK_TOOL + "' --seconds " +
                                std::to_string(seconds) + " '" + path + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("the soundtrack tool failed: " + command);
    }
    return path;
}

struct MadeFiles {
    TempDir dir;
    SoundFiles files{makeMusic(dir, 3), makeMusic(dir, 2)};
};

}  // namespace

TempDir::TempDir() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::string pattern = (base / "vurntalvek-audio-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder in " + base.string());
    }
    path_ = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const SoundFiles& soundFiles() {
    static const MadeFiles made;
    return made.files;
}

std::string convertWithSox(const TempDir& dir, int rate, int channels) {
    if (std::system("command -v sox >/dev/null 2>&1") != 0) {
        return {};
    }
    const std::string path =
        dir.file("music-" + std::to_string(rate) + "-" + std::to_string(channels) + ".mp3");
    const std::string command = "sox -q '" + soundFiles().twoSeconds + "' -r " +
                                std::to_string(rate) + " -c " + std::to_string(channels) + " '" +
                                path + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("sox failed: " + command);
    }
    return path;
}

std::string sineWithSox(const TempDir& dir, int rate, int channels, int hertz, int seconds) {
    const std::string path = dir.file("sine-" + std::to_string(hertz) + "-" + std::to_string(rate) +
                                      "-" + std::to_string(channels) + ".mp3");
    const std::string command =
        "sox -q -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " '" + path +
        "' synth " + std::to_string(seconds) + " sine " + std::to_string(hertz) + " vol 0.5";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("sox failed: " + command);
    }
    return path;
}

std::string joinFiles(const TempDir& dir, const std::vector<std::string>& parts) {
    static int made = 0;
    const std::string path = dir.file("joined-" + std::to_string(++made) + ".mp3");
    std::string bytes;
    for (const std::string& part : parts) {
        bytes += readFile(part);
    }
    writeFile(path, bytes);
    return path;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace audio_test
