#include "app/Demo.h"
#include "app/Presentation.h"
#include "platform/StopSignal.h"
#include "render/Renderer.h"
#include "scenes/TalvekPart.h"
#include "scenes/VurnPart.h"

namespace {

constexpr const char* program = "vurntalvek";

int play() {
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

}  // namespace

int main() {
    int status = 0;
    int signal = 0;
    {
        const StopSignal stopSignal;
        status = play();
        signal = StopSignal::received();
    }
    if (signal != 0) {
        StopSignal::endAsKilled(signal);
    }
    return status;
}
