/*
 * Parses, bounds and writes the settings' kinds of value, and words what a reader wants instead.
 * Every number goes through readPlainNumber. Each text writer (scaleText, secondsText, sizeText)
 * pairs with a parser here.
 */
#include "app/SettingValues.h"

#include <algorithm>
#include <cstdio>

#include "app/PlainNumber.h"

std::string rangeText(const WholeRange& range) {
    return std::to_string(range.least) + " to " + std::to_string(range.most);
}

std::string wholeWanted(const WholeRange& range, const std::string& unit) {
    return "a whole number" + (unit.empty() ? "" : " of " + unit) + " from " + rangeText(range);
}

std::string scaleRangeText() {
    return std::string(smallestScale) + " to " + largestScale;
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

// There are two messages: one for text that is no time at all, one for a time over longestSeconds.
// The second applies to a whole part of any length, because parseSeconds caps it at longestSeconds
// + 1.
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
    const std::optional<PlainNumber> number = readPlainNumber(text);
    // Digits past the milliseconds would be dropped unless they are zeros.
    if (!number || number->fraction.size() > 3) {
        return std::nullopt;
    }
    std::uint32_t seconds = 0;
    for (const char c : number->whole) {
        // Capping at every step keeps the values in 32 bits. The most before the min is 86401 * 10
        // + 9, and seconds * 1000 below is at most 86401000. For example, "90000" caps at 86401.
        seconds = std::min(seconds * 10 + static_cast<std::uint32_t>(c - '0'), longestSeconds + 1);
    }
    std::uint32_t ms = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // Missing decimals count as zeros. "1.5" reads the digits 5, 0, 0 for 500, so the result
        // is 1500 ms.
        const char digit = i < number->fraction.size() ? number->fraction[i] : '0';
        ms = ms * 10 + static_cast<std::uint32_t>(digit - '0');
    }
    return seconds * 1000 + ms;
}

bool parseScale(const std::string& text, std::optional<float>& scale) {
    if (text == "auto") {
        scale.reset();
        return true;
    }
    const std::optional<PlainNumber> number = readPlainNumber(text);
    // The limits are read from their written text by the same reader, so both sides of each
    // comparison have one form. On any failure, `scale` is left as it was.
    if (!number || compare(*number, *readPlainNumber(smallestScale)) < 0 ||
        compare(*number, *readPlainNumber(largestScale)) > 0) {
        return false;
    }
    scale = static_cast<float>(number->value());
    return true;
}

std::string scaleText(float scale) {
    char text[16];
    // %g keeps at most six significant digits and drops trailing zeros: 0.25 gives "0.25", and 1
    // gives "1".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(scale));
    return text;
}

std::string secondsText(std::uint32_t ms) {
    // Adding 1000 makes three digits with leading zeros: 12500 gives "1500", then "500", trimmed
    // to "5", so "12.5". For 12000, "000" has no non-zero digit, npos + 1 wraps to 0 and
    // everything is erased, giving "12".
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return std::to_string(ms / 1000) + (fraction.empty() ? "" : "." + fraction);
}

bool parseSize(const std::string& text, int& width, int& height) {
    // The text is split at the first x. Width and height are written only when both sides read
    // within windowSide.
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
    const std::optional<PlainNumber> number = readPlainNumber(text);
    // Ten digits or more are past every limit and might not fit a long.
    if (!number || !number->writtenWhole || number->whole.size() > 9) {
        return std::nullopt;
    }
    long value = 0;
    for (const char c : number->whole) {
        value = value * 10 + (c - '0');
    }
    if (value < least || value > most) {
        return std::nullopt;
    }
    return value;
}
