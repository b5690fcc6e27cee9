// The presentation on a web page: its settings from the page's address, its
// music fetched before anything plays, the picture of where it starts held
// until a click, a key or a tap starts it (a page may start no sound before
// one), then a step of the Demo in every animation frame the browser asks
// for, with the page's player controls over the picture in place of the
// drawn time bar.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "TimeText.h"
#include "app/AddressSettings.h"
#include "app/PageCommands.h"
#include "app/Presentation.h"
#include "app/TimeBar.h"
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

// Where the presentation was when the browser took the graphics context
// away: it stops there, picture and music, and is made again there once the
// context is back (everything drawn with the lost one went with it).
struct Interrupted {
    std::uint32_t atMs;
    bool started;
    bool paused;
};
std::optional<Interrupted> interrupted;

// What the controls showed last, for the stopped state while the context is
// away and the ended one it comes back to.
struct ControlsShown {
    std::uint32_t nowMs;
    std::uint32_t endMs;
    page::PlayState state;
};
std::optional<ControlsShown> controlsShown;

void showControlsAt(std::uint32_t nowMs, std::uint32_t endMs, page::PlayState state) {
    controlsShown = ControlsShown{nowMs, endMs, state};
    page::controlsAt(nowMs, endMs, state, timeBarText(nowMs, endMs));
}

void hideControls() {
    controlsShown.reset();
    page::hideControls();
}

void fail(const std::string& sentence) {
    presentation.reset();
    hideControls();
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

void playAgain() {
    play(0, false, false);
}

bool ended() {
    return controlsShown && controlsShown->state == page::PlayState::ended;
}

// What the page's controls ask of the transport; once ended, the play
// control plays it again.
void control(page::Control asked, std::uint32_t ms) {
    if (contextLost) {
        return;
    }
    if (!presentation) {
        if (ended() && asked == page::Control::playPause) {
            playAgain();
        }
        return;
    }
    applyPageControl(asked, ms, presentation->demo());
}

bool frame() {
    // Nothing to draw with until the browser gives the context back.
    if (contextLost) {
        return true;
    }
    if (!presentation) {
        return false;
    }
    Demo& demo = presentation->demo();
    if (demo.step()) {
        showControlsAt(demo.nowMs(), demo.endMs(),
                       demo.paused() ? page::PlayState::paused : page::PlayState::playing);
        return true;
    }
    const std::uint32_t endMs = demo.endMs();
    presentation.reset();
    showControlsAt(endMs, endMs, page::PlayState::ended);
    page::sayEnded("The presentation has ended.", playAgain);
    return false;
}

// Lost, the line says so and the controls show the stopped state; back, the
// presentation is made again where it was, or the page shows again what it
// showed (the end, an error, the music loading).
void onContextChange(bool lost) {
    contextLost = lost;
    if (lost) {
        page::sayForNow(
            "The picture is gone for a moment: the browser took its graphics away. "
            "It comes back when they are given back.");
        if (presentation) {
            const Demo& demo = presentation->demo();
            interrupted = Interrupted{
                demo.nowMs(), demo.running() && !presentation->waitingForAGesture, demo.paused()};
            // Its objects went with the context: their deletion does nothing now.
            presentation.reset();
        }
        if (controlsShown) {
            page::controlsAt(controlsShown->nowMs, controlsShown->endMs, page::PlayState::stopped,
                             timeBarText(controlsShown->nowMs, controlsShown->endMs));
        }
        return;
    }
    if (interrupted) {
        const Interrupted was = *interrupted;
        interrupted.reset();
        play(was.atMs, !was.started, was.paused);
        return;
    }
    page::sayKept();
    if (controlsShown) {
        showControlsAt(controlsShown->nowMs, controlsShown->endMs, controlsShown->state);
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
        // Nothing can be drawn yet: it is made once the context is back.
        if (contextLost) {
            interrupted = Interrupted{settings.startMs, false, false};
            return;
        }
        play(settings.startMs, true, false);
    });
    return 0;
}
