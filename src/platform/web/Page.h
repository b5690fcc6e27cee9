#pragma once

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

// Fetches and decodes the music at `url`, then calls `done` with an empty
// text, or with what went wrong as a sentence. The music can then be opened
// under that name (audio::createSound).
void loadMusic(const std::string& url, std::function<void(const std::string& error)> done);

// The next click or key press on the page lets sound start in its own event,
// and calls `start` when the window hands over the frame's input, as a Space
// would; it reaches nothing else.
void onFirstGesture(std::function<void()> start);

// Calls `frame` once per animation frame until it returns false.
void runFrames(std::function<bool()> frame);

}  // namespace page
