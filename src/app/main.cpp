#include <cstdio>

#include "app/Demo.h"
#include "render/Renderer.h"
#include "scenes/TalvekPart.h"
#include "scenes/VurnPart.h"

int main() {
    Demo demo;
    if (!demo.startupError.empty()) {
        std::fprintf(stderr, "vurntalvek: %s; it needs an X display with OpenGL 3.3 or newer.\n",
                     demo.startupError.c_str());
        return 1;
    }
    if (!demo.sound) {
        std::fprintf(stderr,
                     "vurntalvek: cannot play \"%s\": %s; put the music file in the working "
                     "directory.\n",
                     Demo::musicFile, demo.musicError.c_str());
        return 1;
    }

    // Declared after the Demo, so they are deleted while its GL context exists.
    TalvekPart talvek;
    VurnPart vurn;
    demo.addEntry(&talvek, 0, 25500);
    demo.addEntry(&vurn, 25500, 47600);
    demo.addEntry(&talvek, 47600, 53000);
    demo.addEntry(&vurn, 53000, 64200);
    demo.addEntry(&talvek, 64200, Renderer::instance->songLengthMs);

    const bool played = demo.run();
    demo.clear();
    return played ? 0 : 1;
}
