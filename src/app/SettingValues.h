#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The kinds of value the programs' settings take, each with its limits and
// what a reader says it wants instead of a bad one; a message or a usage
// names a limit from these constants.

// A whole number from `least` to `most`.
struct WholeRange {
    long least;
    long most;
};

// "1 to 240", as a usage gives the limits.
std::string rangeText(const WholeRange& range);

// "a whole number of frames per second from 1 to 240"; without a unit,
// "a whole number from 1 to 4".
std::string wholeWanted(const WholeRange& range, const std::string& unit);

// A whole number in [least, most], written in digits alone (PlainNumber.h),
// or nothing.
std::optional<long> parseWhole(const std::string& text, long least, long most);

// A fixed drawing scale per axis: from 0.1 to 1 ("auto" goes no lower than
// ScaleController::floor). Limits as written, so that a value is compared
// with them exactly.
inline constexpr const char* smallestScale = "0.1";
inline constexpr const char* largestScale = "1";

// "0.1 to 1".
std::string scaleRangeText();

// "auto or a number from 0.1 to 1", or without auto "a number from 0.1 to 1".
std::string scaleWanted(bool orAuto);

// "auto", or a scale from smallestScale to largestScale; false when `text` is neither.
bool parseScale(const std::string& text, std::optional<float>& scale);

// "0.25": what parseScale reads back to the same scale.
std::string scaleText(float scale);

// Each side of a window in pixels.
constexpr WholeRange windowSide{1, 16384};

// "WIDTHxHEIGHT in pixels, each from 1 to 16384".
std::string sizeWanted();

// "1280x720".
std::string sizeText(int width, int height);

// "WxH" in pixels, each in windowSide; false otherwise.
bool parseSize(const std::string& text, int& width, int& height);

// Longest time a setting takes; any real music is far shorter.
constexpr std::uint32_t longestSeconds = 24 * 3600;

// A time in seconds to the millisecond ("12", "12.5", "0.125"), up to
// longestSeconds, into `ms`; or what such a setting wants instead.
std::optional<std::string> readSeconds(const std::string& text, std::uint32_t& ms);

// "12.5" for 12500: what readSeconds reads back to the same time.
std::string secondsText(std::uint32_t ms);

// Seconds with at most millisecond precision, as ms. Whole seconds past
// longestSeconds read as longestSeconds + 1, so that a time too long is told
// apart from one that is not a time at all.
std::optional<std::uint32_t> parseSeconds(const std::string& text);
