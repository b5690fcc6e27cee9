#include "app/Demo.h"
#include "app/Presentation.h"
#include "render/Renderer.h"
#include "scenes/TalvekPart.h"
#include "scenes/VurnPart.h"

int main() {
    Demo demo;
    if (!reportStartup(demo)) {
        return 1;
    }
    // Declared after the Demo, so they are deleted while its GL context exists.
    TalvekPart tunnel;
    VurnPart lattice;
    addPresentationRows(demo, tunnel, lattice, Renderer::instance->songLengthMs);
    const bool played = demo.run();
    demo.clear();
    return played ? 0 : 1;
}
