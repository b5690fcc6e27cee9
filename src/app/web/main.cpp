// The presentation on a web page: its settings from the page's address, its
// music fetched before anything plays, the picture of where it starts held
// until a click or a key starts it (a page may start no sound before one),
// then a step of the Demo in every animation frame the browser asks for.
#include <memory>
#include <string>

#include "TimeText.h"
#include "app/AddressSettings.h"
#include "app/Presentation.h"
#include "platform/web/Page.h"

namespace {

constexpr const char* name = "vurntalvek";

Settings settings;
std::unique_ptr<Presentation> presentation;

void fail(const std::string& sentence) {
    presentation.reset();
    page::say(std::string(name) + ": " + sentence + ".");
}

// Why the presentation could not start, as the page words it.
std::string failureSentence(const StartupFailure& failure) {
    switch (failure.kind) {
        case StartupFailure::Kind::windowSystem:
        case StartupFailure::Kind::window:
        case StartupFailure::Kind::glEntryPoints:
            return "this page draws with WebGL 2, and " + failure.detail +
                   "; open it in a browser that has it, or turn on this one's graphics "
                   "acceleration";
        case StartupFailure::Kind::music:
        case StartupFailure::Kind::windowTooLarge:
        case StartupFailure::Kind::sceneBuild:
            break;
    }
    return describe(failure, settings);
}

void play(bool waitForAGesture);

bool frame() {
    if (presentation->demo().step()) {
        return true;
    }
    presentation.reset();
    page::sayEnded("The presentation has ended.", [] { play(false); });
    return false;
}

void play(bool waitForAGesture) {
    Settings asked = settings;
    asked.startPaused = waitForAGesture;
    presentation = std::make_unique<Presentation>(asked);
    if (presentation->failure()) {
        fail(failureSentence(*presentation->failure()));
        return;
    }
    Demo& demo = presentation->demo();
    const std::uint32_t musicMs = demo.musicLengthMs();
    if (settings.startMs >= musicMs) {
        fail("t is at or past the end of the music (" + timeline::secondsText(musicMs) + " s)");
        return;
    }
    if (!demo.start()) {
        fail(failureSentence(*presentation->failure()));
        return;
    }
    if (waitForAGesture) {
        page::say("Click or press a key to start.");
        page::onFirstGesture([] {
            page::say("");
            presentation->demo().togglePause();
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
