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

bool reportStartup(const Demo& demo) {
    if (!demo.startupError.empty()) {
        std::fprintf(stderr, "vurntalvek: %s; it needs an X display with OpenGL 3.3 or newer.\n",
                     demo.startupError.c_str());
        return false;
    }
    if (!demo.sound) {
        std::fprintf(stderr,
                     "vurntalvek: cannot play \"%s\": %s; put the music file in the working "
                     "directory.\n",
                     demo.musicPath.c_str(), demo.musicError.c_str());
        return false;
    }
    return true;
}
