// The presentation on a web page: its settings from the page's address, its
// music fetched before anything plays, the picture of where it starts held
// until a click, a key or a tap starts it (a page may start no sound before
// one), then a step of the Demo in every animation frame the browser asks
// for, with the page's player controls over the picture in place of the
// drawn time bar.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "TimeText.h"
#include "app/AddressSettings.h"
#include "app/InputHandlers.h"
#include "app/Presentation.h"
#include "app/TimeBar.h"
#include "platform/Window.h"
#include "platform/web/Page.h"

namespace {

constexpr const char* name = "vurntalvek";

// The presentation as the page plays it: until a first gesture, it waits.
struct Shown : Presentation {
    Shown(const Settings& settings, bool waiting)
        : Presentation(settings), waitingForAGesture(waiting) {}

    bool waitingForAGesture;
};

Settings settings;
std::unique_ptr<Shown> presentation;
// The browser took the graphics context away: nothing is drawn until it is back.
bool contextLost = false;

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

void play(std::uint32_t fromMs, bool waitForAGesture, bool paused);

// What the page's controls ask, as the keys would ask it, or a jump.
void control(page::Control asked, std::uint32_t ms) {
    if (!presentation) {
        return;
    }
    switch (asked) {
        case page::Control::playPause:
            onKey(window::keySpace, window::press);
            break;
        case page::Control::back:
            onKey(window::keyLeft, window::press);
            break;
        case page::Control::forward:
            onKey(window::keyRight, window::press);
            break;
        case page::Control::seek:
            presentation->demo().seek(std::min(ms, presentation->demo().endMs));
            break;
    }
}

bool frame() {
    // Nothing to draw with until the browser gives the context back.
    if (contextLost) {
        return true;
    }
    Demo& demo = presentation->demo();
    if (demo.step()) {
        page::controlsAt(demo.nowMs, demo.endMs, demo.paused, timeBarText(demo.nowMs, demo.endMs));
        return true;
    }
    presentation.reset();
    page::hideControls();
    page::sayEnded("The presentation has ended.", [] { play(0, false, false); });
    return false;
}

// Where the presentation was when the browser took the graphics context
// away: it stops there, picture and music, and is made again there once the
// context is back (everything drawn with the lost one went with it).
struct Interrupted {
    std::uint32_t atMs;
    bool started;
    bool paused;
};
std::optional<Interrupted> interrupted;

void onContextChange(bool lost) {
    contextLost = lost;
    if (lost) {
        page::say(
            "The picture is gone for a moment: the browser took its graphics away. "
            "It comes back when they are given back.");
        if (presentation) {
            const Demo& demo = presentation->demo();
            interrupted = Interrupted{demo.nowMs, demo.running && !presentation->waitingForAGesture,
                                      demo.paused};
            // Its objects went with the context: their deletion does nothing now.
            presentation.reset();
            page::hideControls();
        }
        return;
    }
    page::say("");
    if (interrupted) {
        const Interrupted was = *interrupted;
        interrupted.reset();
        play(was.atMs, !was.started, was.paused);
    }
}

void play(std::uint32_t fromMs, bool waitForAGesture, bool paused) {
    Settings asked = settings;
    asked.startMs = fromMs;
    asked.startPaused = waitForAGesture || paused;
    presentation = std::make_unique<Shown>(asked, waitForAGesture);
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
        page::say(page::touchScreen() ? "Tap to start." : "Click or press a key to start.");
        page::onFirstGesture([] {
            page::say("");
            presentation->waitingForAGesture = false;
            presentation->demo().togglePause();
            page::showControls(control);
        });
    } else {
        page::say("");
        page::showControls(control);
    }
    page::runFrames(frame);
}

}  // namespace

int main() {
    settings.requireMusic = true;
    if (const std::optional<std::string> wrong = readAddressSettings(page::query(), settings)) {
        fail(*wrong);
        return 0;
    }
    page::onContextChange(onContextChange);
    page::say("Loading the music.");
    page::loadMusic(settings.musicPath, [](const std::string& error) {
        if (!error.empty()) {
            fail(error);
            return;
        }
        play(settings.startMs, true, false);
    });
    return 0;
}
