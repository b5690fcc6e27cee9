#include "app/Presentation.h"

#include <cstdio>
#include <iterator>

#include "app/Demo.h"
#include "app/Timeline.h"

void addPresentationRows(Demo& demo, Part& tunnel, Part& lattice, std::uint32_t songLengthMs) {
    const std::size_t count = std::size(timeline::rows);
    for (std::size_t i = 0; i < count; ++i) {
        const timeline::Row& row = timeline::rows[i];
        Part& part = row.scene == timeline::Scene::tunnel ? tunnel : lattice;
        const std::uint32_t end = i + 1 < count ? timeline::rows[i + 1].startMs : songLengthMs;
        demo.addEntry(&part, row.startMs, end);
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
