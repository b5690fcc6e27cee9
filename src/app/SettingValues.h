#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/Settings.h"

// The demo's settings as text gives them, on a command line or in a page's
// address, read in one place so that both say the same of a bad value. Each
// reads its value into `settings`, or returns what it wants instead, as
// "auto or a number from 0.1 to 1".
std::optional<std::string> readScale(const std::string& text, Settings& settings);
std::optional<std::string> readFps(const std::string& text, Settings& settings);
std::optional<std::string> readSize(const std::string& text, Settings& settings);
std::optional<std::string> readMusic(const std::string& text, Settings& settings);
// Where the presentation starts, in seconds.
std::optional<std::string> readStart(const std::string& text, Settings& settings);

// A time in seconds to the millisecond ("12", "12.5", "0.125"), up to
// longestSeconds, into `ms`; or what such a setting wants instead.
std::optional<std::string> readSeconds(const std::string& text, std::uint32_t& ms);

// Longest time a setting takes; any real music is far shorter.
constexpr std::uint32_t longestSeconds = 24 * 3600;

// Seconds with at most millisecond precision, as ms. Whole seconds past
// longestSeconds read as longestSeconds + 1, so that a time too long is told
// apart from one that is not a time at all.
std::optional<std::uint32_t> parseSeconds(const std::string& text);

// What a program says of a bad value: "NAME wants WANTED, not \"VALUE\"".
std::string wantsInstead(const std::string& name, const std::string& wanted,
                         const std::string& value);

// "auto", or a scale from 0.1 to 1; false when `text` is neither.
bool parseScale(const std::string& text, std::optional<float>& scale);

// "WxH" in pixels, each from 1 to 16384; false otherwise.
bool parseSize(const std::string& text, int& width, int& height);

// A whole number in [least, most], or nothing.
std::optional<long> parseWhole(const std::string& text, long least, long most);
