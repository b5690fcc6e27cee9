#include "app/Presentation.h"

#include <cstdio>
#include <iterator>
#include <new>

#include "Timeline.h"
#include "app/Demo.h"
#include "platform/StopSignal.h"

void addPresentationRows(Demo& demo, Part& tunnel, Part& lattice, std::uint32_t songLengthMs) {
    for (std::size_t i = 0; i < std::size(timeline::rows); ++i) {
        const timeline::Row& row = timeline::rows[i];
        Part& part = row.scene == timeline::Scene::tunnel ? tunnel : lattice;
        demo.addEntry(&part, row.startMs, timeline::rowEndMs(i, songLengthMs));
    }
}

void reportError(const char* program, const std::string& sentence) {
    std::fprintf(stderr, "%s: %s.\n", program, sentence.c_str());
}

const char* musicAdvice(const std::string& musicPath) {
    return musicPath == Settings::defaultMusic
               ? "put the music file in the working directory or name one with --music"
               : "name a readable MP3 file with --music";
}

int runStoppable(const char* program, unsigned stopGraceSeconds, const char* memoryAdvice,
                 const std::function<int()>& work) {
    int status = 0;
    int signal = 0;
    {
        const StopSignal stopSignal(stopGraceSeconds);
        try {
            status = work();
        } catch (const std::bad_alloc&) {
            reportError(program, std::string("ran out of memory; ") + memoryAdvice);
            status = 1;
        }
        signal = StopSignal::received();
    }
    if (signal != 0) {
        StopSignal::endAsKilled(signal);
    }
    return status;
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
