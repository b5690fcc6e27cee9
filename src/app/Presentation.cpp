#include "app/Presentation.h"

#include <cstdio>

#include "app/Demo.h"

void addPresentationRows(Demo& demo, Part& tunnel, Part& lattice, std::uint32_t songLengthMs) {
    demo.addEntry(&tunnel, 0, 25500);
    demo.addEntry(&lattice, 25500, 47600);
    demo.addEntry(&tunnel, 47600, 53000);
    demo.addEntry(&lattice, 53000, 64200);
    demo.addEntry(&tunnel, 64200, songLengthMs);
}

void reportError(const char* program, const std::string& sentence) {
    std::fprintf(stderr, "%s: %s.\n", program, sentence.c_str());
}

bool reportStartup(const Demo& demo, const char* program, const char* musicAdvice) {
    if (!demo.startupError.empty()) {
        reportError(program,
                    demo.startupError + "; it needs an X display with OpenGL 3.3 or newer");
        return false;
    }
    if (!demo.sound) {
        reportError(program, "cannot play \"" + demo.settings.musicPath + "\": " + demo.musicError +
                                 "; " + musicAdvice);
        return false;
    }
    return true;
}
