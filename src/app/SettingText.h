#pragma once

#include <string>
#include <string_view>

// A setting's value is read whole: a NUL would end it early in the C strings
// it passes through (the page's line, a file name), and bytes that are not
// UTF-8 are no text a page or a message can show. True when `text` is UTF-8
// without a NUL.
bool isWholeText(std::string_view text);

// What every reader says it wants of a value that is not.
inline constexpr const char* wholeTextWanted = "UTF-8 text without NUL bytes";

// `text` as a message shows it: UTF-8 as it is, a backslash doubled, and
// control bytes and bytes that are not UTF-8 as \xhh, so that the line stays
// one line of text that says every byte.
std::string shownText(std::string_view text);

// What a program says of a bad value: "NAME wants WANTED, not \"VALUE\"".
std::string wantsInstead(const std::string& name, const std::string& wanted,
                         std::string_view value);
