#include "app/Demo.h"
#include "app/Presentation.h"
#include "render/Renderer.h"
#include "scenes/TalvekPart.h"
#include "scenes/VurnPart.h"

namespace {

constexpr const char* program = "vurntalvek";

}  // namespace

int main() {
    Demo demo;
    if (!reportStartup(demo, program, "put the music file in the working directory")) {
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
