#include "platform/web/Page.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/web/Browser.h"
#include "platform/web/FirstGesture.h"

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
};

Waiting waiting;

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

void onFrame() {
    if (!waiting.frame()) {
        emscripten_cancel_main_loop();
    }
}

}  // namespace

std::string query() {
    return taken(vurn_page_query());
}

void say(const std::string& line) {
    vurn_page_say(line.c_str());
}

void sayEnded(const std::string& line, std::function<void()> again) {
    waiting.again = std::move(again);
    vurn_page_say_ended(line.c_str(), onAgain, nullptr);
}

void loadMusic(const std::string& url, std::function<void(const std::string& error)> done) {
    waiting.musicLoaded = std::move(done);
    vurn_music_load(url.c_str(), onMusicLoaded, nullptr);
}

void onFirstGesture(std::function<void()> start) {
    waiting.firstGesture = std::move(start);
}

void runFrames(std::function<bool()> frame) {
    waiting.frame = std::move(frame);
    emscripten_set_main_loop(onFrame, 0, EM_FALSE);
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

void startFromFirstGesture() {
    if (page::waiting.gestureStart) {
        const std::function<void()> start = std::move(page::waiting.gestureStart);
        page::waiting.gestureStart = nullptr;
        start();
    }
}
