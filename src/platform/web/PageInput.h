#pragma once

// What the page takes in besides the window's own input, handed over where
// the window hands over its own: when the frame's input is delivered.
//
// A page may start sound only after a click, a key or a tap, so its first
// one starts the presentation and nothing else (see page::onFirstGesture).
// The window layer asks with every click and key press, in its event, while
// the page waits for that first one (waitingForFirstGesture): true when this
// one starts it. An event the browser does not count as a person's gesture
// (a modifier key, Esc), which could not let sound start, starts nothing; the
// caller drops it either way. The sound is let start there; the presentation
// starts when the input is delivered, as a Space would.
bool waitingForFirstGesture();
bool firstGestureTaken();

// Delivers the start of the first gesture, and what the controls were asked.
void deliverPageInput();
