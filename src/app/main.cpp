#include <cstdio>

#include "app/CommandLine.h"
#include "app/Demo.h"
#include "app/Presentation.h"
#include "render/Renderer.h"
#include "scenes/TalvekPart.h"
#include "scenes/VurnPart.h"

namespace {

constexpr const char* program = "vurntalvek";
// A frame of a huge window can take far longer to draw than anybody waits
// after Ctrl+C: past this, the program ends where it is.
constexpr unsigned stopGraceSeconds = 1;

int play(const Settings& settings) {
    Demo demo(settings);
    if (!demo.sizeError.empty()) {
        reportError(program, demo.sizeError + "; give a smaller --size");
        return 2;
    }
    if (!reportStartup(demo, program, musicAdvice(settings.musicPath))) {
        return 1;
    }
    // Declared after the Demo, so they are deleted while its GL context exists.
    TalvekPart tunnel;
    VurnPart lattice;
    addPresentationRows(demo, tunnel, lattice, Renderer::instance->songLengthMs);
    const bool played = demo.run();
    demo.clear();
    if (!played) {
        reportError(program, demo.initError);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(argc, argv);
    switch (line.outcome.kind) {
        case ArgumentsOutcome::Kind::help:
        case ArgumentsOutcome::Kind::version:
            std::printf("%s\n", line.outcome.text.c_str());
            return 0;
        case ArgumentsOutcome::Kind::bad:
            reportError(program, line.outcome.text + "; see vurntalvek --help");
            return 2;
        case ArgumentsOutcome::Kind::parsed:
            break;
    }
    return runStoppable(program, stopGraceSeconds, "give a smaller --size or --scale",
                        [&line] { return play(line.settings); });
}
