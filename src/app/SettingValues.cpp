#include "app/SettingValues.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double smallestScale = 0.1;
constexpr long mostFps = 240;
constexpr long mostPixels = 16384;

}  // namespace

std::optional<std::string> readScale(const std::string& text, Settings& settings) {
    if (!parseScale(text, settings.fixedScale)) {
        return "auto or a number from 0.1 to 1";
    }
    return std::nullopt;
}

std::optional<std::string> readFps(const std::string& text, Settings& settings) {
    const std::optional<long> fps = parseWhole(text, 1, mostFps);
    if (!fps) {
        return "a whole number of frames per second from 1 to 240";
    }
    settings.targetFps = static_cast<int>(*fps);
    return std::nullopt;
}

std::optional<std::string> readSize(const std::string& text, Settings& settings) {
    if (!parseSize(text, settings.width, settings.height)) {
        return "WIDTHxHEIGHT in pixels, each from 1 to 16384";
    }
    return std::nullopt;
}

std::optional<std::string> readMusic(const std::string& text, Settings& settings) {
    if (text.empty()) {
        return "the music's name";
    }
    settings.musicPath = text;
    return std::nullopt;
}

bool parseScale(const std::string& text, std::optional<float>& scale) {
    if (text == "auto") {
        scale.reset();
        return true;
    }
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value < smallestScale ||
        value > 1.0) {
        return false;
    }
    scale = static_cast<float>(value);
    return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos) {
        return false;
    }
    const std::optional<long> across = parseWhole(text.substr(0, cross), 1, mostPixels);
    const std::optional<long> down = parseWhole(text.substr(cross + 1), 1, mostPixels);
    if (!across || !down) {
        return false;
    }
    width = static_cast<int>(*across);
    height = static_cast<int>(*down);
    return true;
}

std::optional<long> parseWhole(const std::string& text, long least, long most) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    const long value = std::stol(text);
    if (value < least || value > most) {
        return std::nullopt;
    }
    return value;
}
