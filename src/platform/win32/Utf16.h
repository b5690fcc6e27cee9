#pragma once

#include <string>

// Windows' wide APIs take and give UTF-16; the program's text is UTF-8.
std::wstring toUtf16(const std::string& text);
std::string toUtf8(const wchar_t* text);
