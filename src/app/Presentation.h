#pragma once

#include <cstdint>
#include <string>

class Demo;
class Part;

// The rows of the presentation's timeline; the last one ends with the music.
void addPresentationRows(Demo& demo, Part& tunnel, Part& lattice, std::uint32_t songLengthMs);

// Writes "<program>: <sentence>." to stderr.
void reportError(const char* program, const std::string& sentence);

// Checks that the Demo started and has its music; otherwise reports what
// failed in one line, ending with `musicAdvice` when the music is at fault,
// and returns false.
bool reportStartup(const Demo& demo, const char* program, const char* musicAdvice);

// What to do when the music at `musicPath` cannot be played.
const char* musicAdvice(const std::string& musicPath);
