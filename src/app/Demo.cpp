#include "app/Demo.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CappedClock.h"
#include "app/FrameClock.h"
#include "app/InputHandlers.h"
#include "app/MusicClock.h"
#include "platform/Audio.h"
#include "platform/Window.h"
#include "render/Part.h"
#include "render/Renderer.h"
#include "render/TimeBarPainter.h"

Demo* Demo::instance = nullptr;

namespace {

// How long an idle loop waits for input before it shows the picture again.
constexpr double idleWaitSeconds = 0.25;
// How long the time bar stays after the input that showed it.
constexpr double timeBarSeconds = 2.0;

}  // namespace

Demo::Demo(Settings settings)
    : settings(std::move(settings)),
      pacer_(this->settings.fixedScale, 1.0 / this->settings.targetFps),
      timeBarTimer_(timeBarSeconds) {
    instance = this;
    width = static_cast<std::uint32_t>(this->settings.width);
    height = static_cast<std::uint32_t>(this->settings.height);
    // The music first: a window may take long to open (a huge one, seconds),
    // and music that cannot be played is better said before.
    system = audio::createSystem();
    audio::init(system, 1);
    std::string musicError;
    sound = audio::createSound(system, this->settings.musicPath.c_str(), musicError);
    if (!sound && this->settings.requireMusic) {
        failure = StartupFailure{StartupFailure::Kind::music, musicError};
        instance = nullptr;
        return;
    }
    if (!window::init()) {
        abandonStartup(StartupFailure::Kind::windowSystem);
        return;
    }
    if (!window::open(
            static_cast<int>(width), static_cast<int>(height), 8, 8, 8, 0, 32, 0,
            this->settings.windowed ? window::Mode::windowed : window::Mode::fullscreen)) {
        abandonStartup(StartupFailure::Kind::window);
        return;
    }
    window::setTitle(title.c_str());
    if (!window::loadGlEntryPoints()) {
        abandonStartup(StartupFailure::Kind::glEntryPoints);
        return;
    }
    renderer_ = std::make_unique<Renderer>();
    renderer_->resolution = {static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f};

    window::setSizeCallback(onResize);
    window::setKeyCallback(onKey);
    window::setMouseButtonCallback(onMouseButton);
    window::setMousePosCallback(onMouseMove);
    window::setMouseWheelCallback(ignoreEvent);
    window::setCharCallback(ignoreEvent);

    // The window's pixels as the size handler found them.
    const auto pixelsAcross = static_cast<int>(renderer_->resolution[0]);
    const auto pixelsDown = static_cast<int>(renderer_->resolution[1]);
    const int largest = Renderer::largestSide();
    if (pixelsAcross > largest || pixelsDown > largest) {
        failure = StartupFailure{StartupFailure::Kind::windowTooLarge, "", pixelsAcross, pixelsDown,
                                 largest};
        renderer_.reset();
        window::terminate();
        instance = nullptr;
        return;
    }
    audio::getLengthMs(sound, &renderer_->songLengthMs);
}

Demo::~Demo() {
    timeBarPainter_.reset();
    renderer_.reset();
    audio::release(system);
    window::terminate();
    instance = nullptr;
}

void Demo::abandonStartup(StartupFailure::Kind kind) {
    failure = StartupFailure{kind, window::lastError()};
    window::terminate();
    instance = nullptr;
}

std::uint32_t Demo::musicLengthMs() const {
    return renderer_ ? renderer_->songLengthMs : 0;
}

void Demo::addEntry(Part* part, std::uint32_t start, std::uint32_t end) {
    auto row = schedule.begin();
    while (row != schedule.end() && row->start < start) {
        ++row;
    }
    schedule.insert(row, ScheduleEntry{part, start, end});
}

bool Demo::run() {
    // A loop of its own may wait between frames; a page's frames come from the browser.
    ownClock_ = std::make_unique<CappedClock>(heardClock(), settings.targetFps);
    return run(*ownClock_);
}

bool Demo::run(FrameClock& clock) {
    if (!start(clock)) {
        return false;
    }
    while (step()) {
    }
    return true;
}

bool Demo::start() {
    ownClock_ = heardClock();
    return start(*ownClock_);
}

std::unique_ptr<FrameClock> Demo::heardClock() {
    return std::make_unique<MusicClock>(
        [this](audio::Heard& heard) { return audio::getHeard(channel, &heard); });
}

bool Demo::start(FrameClock& clock) {
    if (schedule.empty()) {
        return true;
    }
    for (const ScheduleEntry& row : schedule) {
        if (!row.part->initialized && !row.part->init()) {
            failure = StartupFailure{StartupFailure::Kind::sceneBuild, row.part->initError};
            return false;
        }
    }
    if (settings.timeBar && !timeBarPainter_) {
        timeBarPainter_ = std::make_unique<TimeBarPainter>();
        std::string error;
        if (!timeBarPainter_->build(error)) {
            failure = StartupFailure{StartupFailure::Kind::sceneBuild, error};
            return false;
        }
    }
    endMs = schedule.back().end;
    clock_ = &clock;
    if (sound) {
        channel = audio::play(system, sound);
    }
    currentIndex = 0;
    schedule[0].part->enter(0);
    running = true;
    if (settings.startMs > 0) {
        // As if played to there, so that a part that counts its visits shows
        // what a play from the start shows there.
        playRowsTo(settings.startMs);
        setTime(settings.startMs);
    }
    if (settings.startPaused) {
        paused = true;
        audio::setPaused(channel, true);
    }
    clock.start(nowMs, endMs);
    return true;
}

bool Demo::step() {
    if (!clock_) {
        return false;
    }
    FrameClock& clock = *clock_;
    if (!running || !window::isOpen() || !clock.moreFrames() || nowMs >= endMs) {
        clock_ = nullptr;
        endPlayback();
        return false;
    }
    playRowsTo(nowMs);
    const bool playedThrough = !paused;
    moved_ = false;
    Part* part = schedule[currentIndex].part;
    const FrameStep frame = pacer_.next(part, paused, picture());
    const bool timeBarShown = timeBarPainter_ && timeBarTimer_.shown();
    if (frame.drawScene) {
        renderer_->plan = frame.plan;
        renderer_->plan.broughtUpByWindow = sizeWindowBuffer(frame.plan);
        part->render(nowMs);
    }
    if (frame.showStill) {
        renderer_->showStill();
    }
    // Over the window only: the still keeps the scene's picture alone.
    if (timeBarShown) {
        drawTimeBar();
    }
    if (frame.idle) {
        // Woken in time to take the bar away.
        window::swapBuffersAndWait(timeBarShown
                                       ? std::min(idleWaitSeconds, timeBarTimer_.secondsLeft())
                                       : idleWaitSeconds);
    } else {
        window::swapBuffers();
    }

    // Read in every frame, so the time of paused frames is dropped.
    const FrameClock::Reading reading = clock.frameShown();
    timeBarTimer_.frameShown(reading.frameSeconds);
    if (framesUnmeasured_ > 0) {
        --framesUnmeasured_;
    } else {
        pacer_.frameDone(reading.frameSeconds - reading.waitedSeconds);
    }
    // Input takes effect at the frame's end, in the swap: a frame counts as
    // long as the music played through it, so the one that paused it does,
    // and the one that resumed it or moved picture and music elsewhere does
    // not. Otherwise every pause or jump would part picture and music by up to
    // a frame, and pauses would add up.
    if (playedThrough && !moved_) {
        nowMs = reading.ms;
    }
    // Looping, the end is a turn, taken before the title shows it.
    if (settings.loop && endMs > 0 && nowMs >= endMs) {
        startOver();
    }

    // Unsigned: the demo's time goes past 2^31 ms with music of over 24.8 days.
    char text[256];
    std::snprintf(text, sizeof text, "%s - %u / %u", title.c_str(), nowMs, endMs);
    window::setTitle(text);
    return true;
}

bool Demo::sizeWindowBuffer(const FramePlan& plan) {
    // A window that brings a smaller picture up itself (a page's compositor)
    // saves the passes that would, and their cost grows with the window. The
    // time bar and the still are drawn at the window's own size.
    std::array<int, 2> size = {static_cast<int>(renderer_->resolution[0]),
                               static_cast<int>(renderer_->resolution[1])};
    bool reduced = false;
    if (plan.scale < 1.0f && !plan.intoStill && !timeBarPainter_) {
        const std::array<int, 2> reducedSize = renderer_->reducedSize(plan.scale);
        reduced = window::drawInto(reducedSize[0], reducedSize[1]);
        size = reduced ? reducedSize : size;
    }
    if (!reduced && !window::drawInto(size[0], size[1])) {
        return false;
    }
    if (size != bufferSize_) {
        // The browser takes the frame after a larger buffer, and sometimes
        // the one after that, to make it: late frames that tell nothing of
        // the scene's cost, and would take the scale down again at once. A
        // smaller one follows a late frame, which must count at once.
        framesUnmeasured_ = size[0] > bufferSize_[0] ? 2 : 0;
        bufferSize_ = size;
    }
    return reduced;
}

void Demo::endPlayback() {
    running = false;
    audio::stop(channel);
    audio::release(sound);
    sound = nullptr;
    schedule.back().part->leave();
    for (const ScheduleEntry& row : schedule) {
        row.part->release();
    }
}

void Demo::startOver() {
    if (schedule.empty()) {
        return;
    }
    // Left already when a seek went to the end; leaving twice is harmless.
    schedule[currentIndex].part->leave();
    for (const ScheduleEntry& row : schedule) {
        row.part->rewind();
    }
    setTime(0);
    currentIndex = 0;
    schedule[0].part->enter(0);
}

void Demo::drawTimeBar() {
    timeBarPainter_->draw(timeBarContent(nowMs, endMs, schedule),
                          static_cast<int>(renderer_->resolution[0]),
                          static_cast<int>(renderer_->resolution[1]));
}

void Demo::clear() {
    schedule.clear();
}

PictureKey Demo::picture() const {
    return {nowMs, currentIndex, seeks_, static_cast<int>(renderer_->resolution[0]),
            static_cast<int>(renderer_->resolution[1])};
}

void Demo::togglePause() {
    paused = !paused;
    audio::setPaused(channel, paused);
    if (!paused) {
        // The resumed frame counts none of its time: picture and music go on
        // together from here.
        moved_ = true;
        if (clock_) {
            clock_->moved(nowMs);
        }
    }
    showTimeBar();
}

void Demo::showTimeBar() {
    timeBarTimer_.request();
}

void Demo::pointerAt(int x, int y) {
    // The first position is where the pointer already was, not a move.
    if (pointer_ && *pointer_ != std::make_pair(x, y)) {
        showTimeBar();
    }
    pointer_ = std::make_pair(x, y);
}

void Demo::seek(std::uint32_t ms) {
    showTimeBar();
    setTime(ms);
    if (schedule.empty()) {
        return;
    }
    const ScheduleEntry& current = schedule[currentIndex];
    if (current.start <= ms && ms <= current.end) {
        return;
    }
    current.part->leave();
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        if (schedule[i].start <= ms && ms < schedule[i].end) {
            currentIndex = static_cast<std::int32_t>(i);
            schedule[i].part->enter(ms);
            return;
        }
    }
}

void Demo::playRowsTo(std::uint32_t ms) {
    const auto last = static_cast<std::int32_t>(schedule.size()) - 1;
    while (currentIndex < last && ms >= schedule[currentIndex].end) {
        const std::uint32_t cut = schedule[currentIndex].end;
        schedule[currentIndex].part->leave();
        ++currentIndex;
        const bool passedOver = currentIndex < last && ms >= schedule[currentIndex].end;
        schedule[currentIndex].part->enter(passedOver ? cut : ms);
    }
}

void Demo::setTime(std::uint32_t ms) {
    moved_ = true;
    ++seeks_;
    nowMs = ms;
    audio::setPositionMs(channel, ms);
    if (clock_) {
        clock_->moved(ms);
    }
}
