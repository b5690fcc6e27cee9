#pragma once

#include <cstdint>
#include <string>

#include "TempFolder.h"

// Music whose length in milliseconds is not whole: the soundtrack tool writes
// `seconds` at 44.1 kHz rounded to a whole frame, exactly (gapless), and every
// program must count it as those frames in milliseconds, cut: `ms`.
struct OddLength {
    const char* seconds;
    std::uint32_t ms;
};

// 44122, 44096 and 89199 frames: 1000.50, 999.91 and 2022.65 ms.
inline constexpr OddLength oddLengths[] = {{"1.0005", 1000}, {"0.9999", 999}, {"2.02266", 2022}};

// Makes that music in `dir` with the tool at `tool`; throws when it fails.
std::string makeOddLengthMusic(const TempFolder& dir, const std::string& tool,
                               const OddLength& length);
