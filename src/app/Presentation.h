#pragma once

#include <cstdint>
#include <functional>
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

// Runs `work`, a program's whole task, with SIGINT and SIGTERM as requests to
// stop (StopSignal, with `stopGraceSeconds`): a stop that came meanwhile ends
// the process as killed by it once `work` is done. Memory that runs out is
// said in one line ending with `memoryAdvice`, status 1, after everything
// `work` held was released. Otherwise returns `work`'s status.
int runStoppable(const char* program, unsigned stopGraceSeconds, const char* memoryAdvice,
                 const std::function<int()>& work);
