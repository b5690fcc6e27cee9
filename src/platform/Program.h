#pragma once

#include <functional>
#include <string>

// What a command-line program needs of its system around its task: where its
// one line of error goes, and the signals that ask it to stop.
namespace program {

// Writes "<name>: <sentence>." to stderr.
void reportError(const char* name, const std::string& sentence);

// Runs `work`, the program's whole task, with SIGINT and SIGTERM as requests
// to stop (StopSignal, with `stopGraceSeconds`): a stop that came meanwhile
// ends the process as killed by it once `work` is done. Memory that runs out
// is said in one line ending with `memoryAdvice`, status 1, after everything
// `work` held was released. Otherwise returns `work`'s status.
int runStoppable(const char* name, unsigned stopGraceSeconds, const char* memoryAdvice,
                 const std::function<int()>& work);

}  // namespace program
