#include "app/SettingValues.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double smallestScale = 0.1;
constexpr long mostFps = 240;
constexpr long mostPixels = 16384;

}  // namespace

std::string wantsInstead(const std::string& name, const std::string& wanted,
                         const std::string& value) {
    return name + " wants " + wanted + ", not \"" + value + "\"";
}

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
        return "an MP3 file";
    }
    settings.musicPath = text;
    return std::nullopt;
}

std::optional<std::string> readStart(const std::string& text, Settings& settings) {
    return readSeconds(text, settings.startMs);
}

std::optional<std::string> readSeconds(const std::string& text, std::uint32_t& ms) {
    const std::optional<std::uint32_t> read = parseSeconds(text);
    if (!read) {
        return "seconds with at most three decimals (milliseconds)";
    }
    if (*read > longestSeconds * 1000) {
        return "at most " + std::to_string(longestSeconds) + " seconds (24 hours)";
    }
    ms = *read;
    return std::nullopt;
}

std::optional<std::uint32_t> parseSeconds(const std::string& text) {
    const std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    const auto digits = [](const std::string& part) {
        for (const char c : part) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                return false;
            }
        }
        return true;
    };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction)) {
        return std::nullopt;
    }
    // Digits past the milliseconds would be silently dropped unless they are zeros.
    if (fraction.find_first_not_of('0', 3) != std::string::npos) {
        return std::nullopt;
    }
    std::uint32_t seconds = 0;
    for (const char c : whole) {
        seconds = std::min(seconds * 10 + static_cast<std::uint32_t>(c - '0'), longestSeconds + 1);
    }
    std::uint32_t ms = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        ms = ms * 10 + (i < fraction.size() ? static_cast<std::uint32_t>(fraction[i] - '0') : 0);
    }
    return seconds * 1000 + ms;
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
