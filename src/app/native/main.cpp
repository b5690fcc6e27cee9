/*
 * Plays the presentation from the command line. main parses the arguments and then does one of
 * three things: it prints help or version text with status 0, it rejects bad options with status
 * 2, or it plays the parsed settings under runStoppable. play builds a Presentation and runs its
 * demo. Any failure goes to reportFailure, which adds advice for that kind of failure and picks
 * the exit status.
 */
#include <cstdio>
#include <string>

#include "app/Presentation.h"
#include "app/native/CommandLine.h"
#include "platform/Program.h"

namespace {

constexpr const char* name = "vurntalvek";
// A frame of a huge window can take far longer to draw than anybody waits
// after Ctrl+C: past this, the program ends where it is.
constexpr unsigned stopGraceSeconds = 1;

// Says why the presentation could not play, with what to do; the status.
int reportFailure(const StartupFailure& failure, const Settings& settings) {
    std::string sentence = describe(failure, settings);
    int status = 1;
    // Status stays 1 for every kind except a window that is too large, which gets 2 like a bad
    // option, because the user can change it with --size.
    switch (failure.kind) {
        case StartupFailure::Kind::music:
            sentence += std::string("; ") + musicAdvice(settings.musicPath);
            break;
        case StartupFailure::Kind::windowSystem:
        case StartupFailure::Kind::window:
        case StartupFailure::Kind::glEntryPoints:
            sentence += std::string("; it needs ") + program::windowSystemNeeds();
            break;
        case StartupFailure::Kind::windowTooLarge:
            sentence += "; give a smaller --size";
            status = 2;
            break;
        case StartupFailure::Kind::sceneBuild:
            break;
    }
    program::reportError(name, sentence);
    return status;
}

int play(const Settings& settings) {
    Presentation presentation(settings);
    // A failure at construction and a run that returns false both end in reportFailure.
    if (!presentation.failure() && presentation.demo().run()) {
        return 0;
    }
    return reportFailure(*presentation.failure(), settings);
}

}  // namespace

int main(int argc, char** argv) {
    // The parser reads the arguments through program::Start, not straight from main's argc and
    // argv.
    program::Start start(argc, argv);
    const CommandLine line = parseCommandLine(start.argc(), start.argv());
    switch (line.outcome.kind) {
        case ArgumentsOutcome::Kind::help:
        case ArgumentsOutcome::Kind::version:
            std::printf("%s\n", line.outcome.text.c_str());
            return 0;
        case ArgumentsOutcome::Kind::bad:
            program::reportError(name, line.outcome.text + "; see vurntalvek --help");
            return 2;
        case ArgumentsOutcome::Kind::parsed:
            break;
    }
    return program::runStoppable(name, stopGraceSeconds, "give a smaller --size or --scale",
                                 [&line] { return play(line.settings); });
}
