#pragma once

// A page may start sound only after a click or a key, so its first one
// starts the presentation and nothing else (see page::onFirstGesture). The
// window layer asks with every click and key press, in its event, while the
// page waits for that first one (waitingForFirstGesture): true when this one
// starts it. An event the browser does not count as a person's gesture (a
// modifier key, Esc), which could not let sound start, starts nothing; the
// caller drops it either way. The sound is let start there; the
// presentation starts when the window hands over the frame's input
// (startFromFirstGesture), as a Space would.
bool waitingForFirstGesture();
bool firstGestureTaken();
void startFromFirstGesture();
