#pragma once

#include <functional>
#include <string>
#include <vector>

// What a command-line program needs of its system around its task: its
// arguments, where its one line of error goes, and the signals that ask it
// to stop.
namespace program {

// The program's arguments in UTF-8, which Windows gives only in UTF-16. On
// Windows it also gives up a console of its own (a windowed program keeps
// none open) and writes to the console it was started from, if any, where
// its output is not redirected.
class Start {
public:
    Start(int argc, char** argv);
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    int argc() const { return static_cast<int>(arguments_.size()); }
    // Null-terminated, as main's.
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};

// Writes "<name>: <sentence>." to stderr; on Windows, where stderr reaches
// nobody (started from Explorer), shows it in a message box instead.
void reportError(const char* name, const std::string& sentence);

// What a window with GL needs of this system, for the advice when none opens.
const char* windowSystemNeeds();

// Runs `work`, the program's whole task, with SIGINT and SIGTERM as requests
// to stop (StopSignal, with `stopGraceSeconds`): a stop that came meanwhile
// ends the process as killed by it once `work` is done. Memory that runs out
// is said in one line ending with `memoryAdvice`, status 1, after everything
// `work` held was released. Otherwise returns `work`'s status.
int runStoppable(const char* name, unsigned stopGraceSeconds, const char* memoryAdvice,
                 const std::function<int()>& work);

}  // namespace program
