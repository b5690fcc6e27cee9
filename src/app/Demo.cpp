#include "app/Demo.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "app/CappedClock.h"
#include "app/FrameClock.h"
#include "app/MusicClock.h"
#include "platform/Audio.h"
#include "platform/Window.h"
#include "render/Part.h"
#include "render/Renderer.h"
#include "render/TimeBarPainter.h"

namespace {

// How long an idle loop waits for input before it shows the picture again.
constexpr double idleWaitSeconds = 0.25;
// How long the time bar stays after the input that showed it.
constexpr double timeBarSeconds = 2.0;
constexpr const char* title = "VurnTalvek";

}  // namespace

Demo::Demo(Settings settings)
    : settings_(std::move(settings)),
      pacer_(settings_.fixedScale, 1.0 / settings_.targetFps),
      timeBarTimer_(timeBarSeconds),
      input_(*this, {[this] { showTimeBar(); },
                     [this](int width, int height) {
                         if (renderer_) {
                             renderer_->windowResized(width, height);
                         }
                     }}) {
    const int width = settings_.width;
    const int height = settings_.height;
    // The music first: a window may take long to open (a huge one, seconds),
    // and music that cannot be played is better said before.
    system_ = audio::createSystem();
    audio::init(system_, 1);
    std::string musicError;
    sound_ = audio::createSound(system_, settings_.musicPath.c_str(), musicError);
    if (!sound_ && settings_.requireMusic) {
        failure_ = StartupFailure{StartupFailure::Kind::music, musicError};
        return;
    }
    if (!window::init()) {
        abandonStartup(StartupFailure::Kind::windowSystem);
        return;
    }
    if (!window::open(width, height, 8, 8, 8, 0, 32, 0,
                      settings_.windowed ? window::Mode::windowed : window::Mode::fullscreen)) {
        abandonStartup(StartupFailure::Kind::window);
        return;
    }
    window::setTitle(title);
    if (!window::loadGlEntryPoints()) {
        abandonStartup(StartupFailure::Kind::glEntryPoints);
        return;
    }
    renderer_ = std::make_unique<Renderer>();
    renderer_->resolution = {static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f};

    // Until the window is terminated, which lets it go.
    window::setEventHandler([this](const window::Event& event) { input_.handle(event); });

    // The window's pixels as the size handler found them.
    const auto pixelsAcross = static_cast<int>(renderer_->resolution[0]);
    const auto pixelsDown = static_cast<int>(renderer_->resolution[1]);
    const int largest = Renderer::largestSide();
    if (pixelsAcross > largest || pixelsDown > largest) {
        failure_ = StartupFailure{StartupFailure::Kind::windowTooLarge, "", pixelsAcross,
                                  pixelsDown, largest};
        renderer_.reset();
        window::terminate();
        return;
    }
    audio::getLengthMs(sound_, &musicLengthMs_);
    renderer_->windowBringsUp = window::bringsUpSmallerBuffers();
}

Demo::~Demo() {
    timeBarPainter_.reset();
    renderer_.reset();
    audio::release(system_);
    window::terminate();
}

void Demo::abandonStartup(StartupFailure::Kind kind) {
    failure_ = StartupFailure{kind, window::lastError()};
    window::terminate();
}

void Demo::addEntry(Part* part, std::uint32_t start, std::uint32_t end) {
    auto row = schedule_.begin();
    while (row != schedule_.end() && row->start < start) {
        ++row;
    }
    schedule_.insert(row, ScheduleEntry{part, start, end});
}

bool Demo::run() {
    // A loop of its own may wait between frames; a page's frames come from the browser.
    ownClock_ = std::make_unique<CappedClock>(
        heardClock(), settings_.capAtTargetFps ? settings_.targetFps : noFrameCap);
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
        [this](audio::Heard& heard) { return audio::getHeard(channel_, &heard); });
}

bool Demo::start(FrameClock& clock) {
    if (schedule_.empty()) {
        return true;
    }
    for (const ScheduleEntry& row : schedule_) {
        if (!row.part->initialized && !row.part->init()) {
            failure_ = StartupFailure{StartupFailure::Kind::sceneBuild, row.part->initError};
            return false;
        }
    }
    if (settings_.timeBar && !timeBarPainter_) {
        timeBarPainter_ = std::make_unique<TimeBarPainter>();
        std::string error;
        if (!timeBarPainter_->build(error)) {
            failure_ = StartupFailure{StartupFailure::Kind::sceneBuild, error};
            return false;
        }
    }
    endMs_ = schedule_.back().end;
    clock_ = &clock;
    if (sound_) {
        channel_ = audio::play(system_, sound_);
    }
    currentIndex_ = 0;
    schedule_[0].part->enter(0);
    running_ = true;
    if (settings_.startMs > 0) {
        // As if played to there, so that a part that counts its visits shows
        // what a play from the start shows there.
        playRowsTo(settings_.startMs);
        setTime(settings_.startMs);
    }
    if (settings_.startPaused) {
        paused_ = true;
        audio::setPaused(channel_, true);
    }
    clock.start(nowMs_, endMs_);
    return true;
}

bool Demo::step() {
    if (!clock_) {
        return false;
    }
    FrameClock& clock = *clock_;
    if (!running_ || !window::isOpen() || !clock.moreFrames() || nowMs_ >= endMs_) {
        clock_ = nullptr;
        endPlayback();
        return false;
    }
    playRowsTo(nowMs_);
    const bool playedThrough = !paused_;
    moved_ = false;
    Part* part = schedule_[currentIndex_].part;
    const FrameStep frame = pacer_.next(part, paused_, picture());
    const bool timeBarShown = timeBarPainter_ && timeBarTimer_.shown();
    if (frame.drawScene) {
        renderer_->plan = frame.plan;
        renderer_->plan.broughtUpByWindow = sizeWindowBuffer(frame.plan);
        part->render(nowMs_, *renderer_);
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

    // Read in every frame, so the time of paused_ frames is dropped.
    const FrameClock::Reading reading = clock.frameShown();
    timeBarTimer_.frameShown(reading.frameSeconds);
    if (framesUnmeasured_ > 0) {
        --framesUnmeasured_;
    } else {
        pacer_.frameDone(reading.frameSeconds - reading.waitedSeconds);
    }
    // Input takes effect at the frame's end, in the swap: a frame counts as
    // long as the music played through it, so the one that paused_ it does,
    // and the one that resumed it or moved picture and music elsewhere does
    // not. Otherwise every pause or jump would part picture and music by up to
    // a frame, and pauses would add up.
    if (playedThrough && !moved_) {
        nowMs_ = reading.ms;
    }
    // Looping, the end is a turn, taken before the title shows it.
    if (settings_.loop && endMs_ > 0 && nowMs_ >= endMs_) {
        startOver();
    }

    // Unsigned: the demo's time goes past 2^31 ms with music of over 24.8 days.
    char text[256];
    std::snprintf(text, sizeof text, "%s - %u / %u", title, nowMs_, endMs_);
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
    running_ = false;
    audio::stop(channel_);
    audio::release(sound_);
    sound_ = nullptr;
    schedule_.back().part->leave();
    for (const ScheduleEntry& row : schedule_) {
        row.part->release();
    }
}

void Demo::startOver() {
    if (schedule_.empty()) {
        return;
    }
    // Left already when a seek went to the end; leaving twice is harmless.
    schedule_[currentIndex_].part->leave();
    for (const ScheduleEntry& row : schedule_) {
        row.part->rewind();
    }
    setTime(0);
    currentIndex_ = 0;
    schedule_[0].part->enter(0);
}

void Demo::drawTimeBar() {
    timeBarPainter_->draw(timeBarContent(nowMs_, endMs_, schedule_),
                          static_cast<int>(renderer_->resolution[0]),
                          static_cast<int>(renderer_->resolution[1]));
}

void Demo::clear() {
    schedule_.clear();
}

PictureKey Demo::picture() const {
    return {nowMs_, currentIndex_, seeks_, static_cast<int>(renderer_->resolution[0]),
            static_cast<int>(renderer_->resolution[1])};
}

void Demo::togglePause() {
    paused_ = !paused_;
    audio::setPaused(channel_, paused_);
    if (!paused_) {
        // The resumed frame counts none of its time: picture and music go on
        // together from here.
        moved_ = true;
        if (clock_) {
            clock_->moved(nowMs_);
        }
    }
}

void Demo::showTimeBar() {
    timeBarTimer_.request();
}

void Demo::seekTo(std::uint32_t ms) {
    setTime(std::min(ms, endMs_));
    if (schedule_.empty()) {
        return;
    }
    const ScheduleEntry& current = schedule_[currentIndex_];
    if (current.start <= nowMs_ && nowMs_ <= current.end) {
        return;
    }
    current.part->leave();
    for (std::size_t i = 0; i < schedule_.size(); ++i) {
        if (schedule_[i].start <= nowMs_ && nowMs_ < schedule_[i].end) {
            currentIndex_ = static_cast<std::int32_t>(i);
            schedule_[i].part->enter(nowMs_);
            return;
        }
    }
}

void Demo::seekBy(std::int32_t deltaMs) {
    const std::int64_t target = static_cast<std::int64_t>(nowMs_) + deltaMs;
    seekTo(static_cast<std::uint32_t>(std::clamp<std::int64_t>(target, 0, endMs_)));
}

void Demo::stop() {
    running_ = false;
}

void Demo::playRowsTo(std::uint32_t ms) {
    const auto last = static_cast<std::int32_t>(schedule_.size()) - 1;
    while (currentIndex_ < last && ms >= schedule_[currentIndex_].end) {
        const std::uint32_t cut = schedule_[currentIndex_].end;
        schedule_[currentIndex_].part->leave();
        ++currentIndex_;
        const bool passedOver = currentIndex_ < last && ms >= schedule_[currentIndex_].end;
        schedule_[currentIndex_].part->enter(passedOver ? cut : ms);
    }
}

void Demo::setTime(std::uint32_t ms) {
    moved_ = true;
    ++seeks_;
    nowMs_ = ms;
    audio::setPositionMs(channel_, ms);
    if (clock_) {
        clock_->moved(ms);
    }
}
