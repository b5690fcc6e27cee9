#include "app/SettingValues.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string rangeText(const WholeRange& range) {
    return std::to_string(range.least) + " to " + std::to_string(range.most);
}

std::string wholeWanted(const WholeRange& range, const std::string& unit) {
    return "a whole number" + (unit.empty() ? "" : " of " + unit) + " from " + rangeText(range);
}

std::string scaleRangeText() {
    char least[16];
    std::snprintf(least, sizeof least, "%g", smallestScale);
    return std::string(least) + " to 1";
}

std::string scaleWanted(bool orAuto) {
    return std::string(orAuto ? "auto or " : "") + "a number from " + scaleRangeText();
}

std::string sizeWanted() {
    return "WIDTHxHEIGHT in pixels, each from " + rangeText(windowSide);
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::optional<std::string> readSeconds(const std::string& text, std::uint32_t& ms) {
    const std::optional<std::uint32_t> read = parseSeconds(text);
    if (!read) {
        return "seconds with at most three decimals (milliseconds)";
    }
    if (*read > longestSeconds * 1000) {
        return "at most " + std::to_string(longestSeconds) + " seconds (" +
               std::to_string(longestSeconds / 3600) + " hours)";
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
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value) ||
        value < smallestScale || value > 1.0) {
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
    const std::optional<long> across =
        parseWhole(text.substr(0, cross), windowSide.least, windowSide.most);
    const std::optional<long> down =
        parseWhole(text.substr(cross + 1), windowSide.least, windowSide.most);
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
