#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The page the presentation plays on, as its entry point needs it: the
// address's parameters, a line of text over the picture, the music fetched
// before anything plays, and the frames the browser asks for.
namespace page {

// What follows "?" in the page's address.
std::string query();

// Shows `line` over the picture; an empty text hides it.
void say(const std::string& line);

// Shows `line` with a button that calls `again`.
void sayEnded(const std::string& line, std::function<void()> again);

// Shows `notice` in place of the line until sayKept() gives the line back.
void sayForNow(const std::string& notice);
void sayKept();

// Fetches and decodes the music at `url`, then calls `done` with an empty
// text, or with what went wrong as a sentence. The music can then be opened
// under that name (audio::createSound).
void loadMusic(const std::string& url, std::function<void(const std::string& error)> done);

// The next click, key press or tap on the page lets sound start in its own
// event, and calls `start` when the window hands over the frame's input, as
// a Space would; it reaches nothing else.
void onFirstGesture(std::function<void()> start);

// Whether the device is worked by touch, so that the page says "tap" rather
// than "click".
bool touchScreen();

// What the player controls ask for (by touch, mouse or keyboard, or through
// the media keys and the lock screen): to pause or resume, to go 5 s back or
// forward, or to go to `ms` (the time slider).
enum class Control { playPause, back, forward, seek };
using ControlHandler = std::function<void(Control control, std::uint32_t ms)>;

// What the play control offers: a pause while it plays, play while paused,
// play again once ended, and while stopped (the picture's context lost) the
// stopped state, with nothing to press but full screen and the link.
enum class PlayState { playing, paused, ended, stopped };

// Shows the player controls over the picture, which hand what they are asked
// to `handler` when the window hands over the frame's input. They show on a
// tap or a pointer move and go after about 3 s of play.
void showControls(ControlHandler handler);
// What the controls show: `time` said at `nowMs` of `endMs`, in `state`.
void controlsAt(std::uint32_t nowMs, std::uint32_t endMs, PlayState state, const std::string& time);
void hideControls();

// Calls `changed(true)` when the browser takes the picture's graphics
// context away, and `changed(false)` when it gives it back (everything drawn
// with it must then be made again).
void onContextChange(std::function<void(bool lost)> changed);

// Calls `frame` once per animation frame until it returns false; a new
// `frame` given meanwhile takes over from the next animation frame.
void runFrames(std::function<bool()> frame);

}  // namespace page
