#include "platform/web/Page.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/web/Browser.h"
#include "platform/web/PageInput.h"

namespace page {
namespace {

// What the page waits for: one of each at a time.
struct Waiting {
    std::function<void(const std::string&)> musicLoaded;
    std::function<void()> firstGesture;
    // Taken, and waiting for the frame's input to be handed over.
    std::function<void()> gestureStart;
    std::function<void()> again;
    std::function<bool()> frame;
    ControlHandler controls;
    // Asked of the controls, and waiting for the frame's input to be handed over.
    std::vector<std::pair<Control, std::uint32_t>> asked;
    std::function<void(bool)> contextChanged;
};

// What the line says, given back after a notice for the moment.
struct Line {
    std::string text;
    bool again = false;
};

Waiting waiting;
Line kept;

// Text made by the browser's side, handed over to be freed here.
std::string taken(char* text) {
    std::string copy = text != nullptr ? text : "";
    std::free(text);
    return copy;
}

void onMusicLoaded(void*, char* error) {
    const std::function<void(const std::string&)> done = std::move(waiting.musicLoaded);
    done(taken(error));
}

void onAgain(void*) {
    const std::function<void()> again = std::move(waiting.again);
    again();
}

// The commands the controls send, by the names Controls.js knows them by: it
// numbers them in the order given, after the tap on the picture (kind 0).
struct Command {
    const char* name;
    Control control;
};
constexpr Command commands[] = {{"playPause", Control::playPause},
                                {"back", Control::back},
                                {"forward", Control::forward},
                                {"seek", Control::seek}};

std::string commandNames() {
    std::string names = "tap";
    for (const Command& command : commands) {
        names += std::string(" ") + command.name;
    }
    return names;
}

// In the event that asked: a tap may be the first gesture, which must let the
// sound start there; true when it was taken so.
int onCommand(int kind, double value) {
    if (kind == 0) {
        // Waiting, a tap is for the start alone, whether it may start or not.
        if (!waitingForFirstGesture()) {
            return 0;
        }
        firstGestureTaken();
        return 1;
    }
    if (!waiting.controls || waitingForFirstGesture()) {
        return 0;
    }
    if (kind > 0 && kind <= static_cast<int>(std::size(commands))) {
        waiting.asked.emplace_back(commands[kind - 1].control,
                                   value > 0 ? static_cast<std::uint32_t>(value) : 0);
    }
    return 0;
}

void listen() {
    vurn_controls_listen(onCommand, commandNames().c_str());
}

// The names Controls.js shows each state by.
const char* stateName(PlayState state) {
    switch (state) {
        case PlayState::playing:
            return "playing";
        case PlayState::paused:
            return "paused";
        case PlayState::ended:
            return "ended";
        case PlayState::stopped:
            break;
    }
    return "stopped";
}

void onContext(void*, int lost) {
    if (waiting.contextChanged) {
        waiting.contextChanged(lost != 0);
    }
}

void onFrame() {
    if (!waiting.frame()) {
        waiting.frame = nullptr;
        emscripten_cancel_main_loop();
    }
}

}  // namespace

std::string query() {
    return taken(vurn_page_query());
}

void say(const std::string& line) {
    kept = {line, false};
    vurn_page_say(line.c_str());
}

void sayEnded(const std::string& line, std::function<void()> again) {
    waiting.again = std::move(again);
    kept = {line, true};
    vurn_page_say_ended(line.c_str(), onAgain, nullptr);
}

void sayForNow(const std::string& notice) {
    vurn_page_say(notice.c_str());
}

void sayKept() {
    if (kept.again) {
        vurn_page_say_ended(kept.text.c_str(), onAgain, nullptr);
    } else {
        vurn_page_say(kept.text.c_str());
    }
}

void loadMusic(const std::string& url, std::function<void(const std::string& error)> done) {
    waiting.musicLoaded = std::move(done);
    vurn_music_load(url.c_str(), onMusicLoaded, nullptr);
}

void onFirstGesture(std::function<void()> start) {
    waiting.firstGesture = std::move(start);
    // The first tap too is the page's, not the browser's.
    listen();
}

bool touchScreen() {
    return vurn_page_touch() != 0;
}

void showControls(ControlHandler handler) {
    waiting.controls = std::move(handler);
    waiting.asked.clear();
    listen();
    vurn_controls_show();
}

void controlsAt(std::uint32_t nowMs, std::uint32_t endMs, PlayState state,
                const std::string& time) {
    vurn_controls_at(nowMs, endMs, stateName(state), time.c_str());
}

void hideControls() {
    waiting.controls = nullptr;
    waiting.asked.clear();
    vurn_controls_hide();
}

void onContextChange(std::function<void(bool lost)> changed) {
    const bool first = !waiting.contextChanged;
    waiting.contextChanged = std::move(changed);
    if (first) {
        vurn_page_on_context(onContext, nullptr);
    }
}

void runFrames(std::function<bool()> frame) {
    // The browser keeps one loop of frames: a running one takes the new function.
    const bool running = static_cast<bool>(waiting.frame);
    waiting.frame = std::move(frame);
    if (!running) {
        emscripten_set_main_loop(onFrame, 0, EM_FALSE);
    }
}

}  // namespace page

bool waitingForFirstGesture() {
    return static_cast<bool>(page::waiting.firstGesture);
}

bool firstGestureTaken() {
    if (!page::waiting.firstGesture || vurn_page_activated() == 0) {
        return false;
    }
    page::waiting.gestureStart = std::move(page::waiting.firstGesture);
    page::waiting.firstGesture = nullptr;
    // Within the gesture's own event: the one place sound may be let start.
    vurn_audio_wake();
    return true;
}

void deliverPageInput() {
    if (page::waiting.gestureStart) {
        const std::function<void()> start = std::move(page::waiting.gestureStart);
        page::waiting.gestureStart = nullptr;
        start();
    }
    std::vector<std::pair<page::Control, std::uint32_t>> asked;
    asked.swap(page::waiting.asked);
    for (const auto& [control, ms] : asked) {
        if (page::waiting.controls) {
            page::waiting.controls(control, ms);
        }
    }
}
