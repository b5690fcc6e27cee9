#pragma once

#include <cstdint>

class Demo;
class Part;

// The five rows of the presentation; the last one ends with the music.
void addPresentationRows(Demo& demo, Part& tunnel, Part& lattice, std::uint32_t songLengthMs);

// Checks that the Demo started and has its music; otherwise writes one line
// to stderr saying what failed and returns false.
bool reportStartup(const Demo& demo);
