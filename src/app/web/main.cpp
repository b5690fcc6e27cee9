// The presentation on a web page: its settings from the page's address, its
// music fetched before anything plays, the picture of where it starts held
// until a click or a key starts it (a page may start no sound before one),
// then a step of the Demo in every animation frame the browser asks for.
#include <memory>
#include <string>

#include "TimeText.h"
#include "app/AddressSettings.h"
#include "app/Demo.h"
#include "app/Presentation.h"
#include "app/SystemClock.h"
#include "platform/web/Page.h"
#include "render/Renderer.h"
#include "scenes/TalvekPart.h"
#include "scenes/VurnPart.h"

namespace {

constexpr const char* program = "vurntalvek";

// One play of the presentation. The parts are declared after the Demo, so
// they are deleted while its GL context exists.
struct Show {
    explicit Show(const Settings& settings) : demo(settings) {}

    Demo demo;
    TalvekPart tunnel;
    VurnPart lattice;
    SystemClock clock;
};

Settings settings;
std::unique_ptr<Show> show;

void fail(const std::string& sentence) {
    show.reset();
    page::say(std::string(program) + ": " + sentence + ".");
}

void play(bool waitForAGesture);

bool frame() {
    if (show->demo.step()) {
        return true;
    }
    show->demo.clear();
    show.reset();
    page::sayEnded("The presentation has ended.", [] { play(false); });
    return false;
}

void play(bool waitForAGesture) {
    Settings asked = settings;
    asked.startPaused = waitForAGesture;
    show = std::make_unique<Show>(asked);
    Demo& demo = show->demo;
    if (!demo.startupError.empty()) {
        fail(demo.startupError);
        return;
    }
    // A window the GL cannot draw: a screen's pixels beyond its largest texture.
    if (!demo.sizeError.empty()) {
        fail(demo.sizeError);
        return;
    }
    if (!demo.sound) {
        fail("cannot play \"" + settings.musicPath + "\": " + demo.musicError);
        return;
    }
    const std::uint32_t musicMs = Renderer::instance->songLengthMs;
    if (settings.startMs >= musicMs) {
        fail("t is at or past the end of the music (" + timeline::secondsText(musicMs) + " s)");
        return;
    }
    addPresentationRows(demo, show->tunnel, show->lattice, musicMs);
    if (!demo.start(show->clock)) {
        fail(demo.initError);
        return;
    }
    if (waitForAGesture) {
        page::say("Click or press a key to start.");
        page::onFirstGesture([] {
            page::say("");
            show->demo.togglePause();
        });
    } else {
        page::say("");
    }
    page::runFrames(frame);
}

}  // namespace

int main() {
    settings.requireMusic = true;
    settings.timeBar = true;
    if (const std::optional<std::string> wrong = readAddressSettings(page::query(), settings)) {
        fail(*wrong);
        return 0;
    }
    page::say("Loading the music.");
    page::loadMusic(settings.musicPath, [](const std::string& error) {
        if (!error.empty()) {
            fail(error);
            return;
        }
        play(true);
    });
    return 0;
}
