#pragma once

#include <cstddef>

#include "Score.h"
#include "StereoBuffer.h"

namespace soundtrack {

// Frames [begin, end) of a buffer that a note wrote to.
struct Span {
    std::size_t begin;
    std::size_t end;
};

// Adds one note, including its release tail, into `out`; samples past the end are dropped.
Span renderNote(const Note& note, StereoBuffer& out);

}  // namespace soundtrack
