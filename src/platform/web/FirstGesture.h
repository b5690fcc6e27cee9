#pragma once

// A page may start sound only after a click or a key, so its first one
// starts the presentation and nothing else (see page::onFirstGesture). The
// window layer asks with every click and key press, in its event: true when
// this one was that first one, and the caller drops it. The sound is let
// start there; the presentation starts when the window hands over the frame's
// input (startFromFirstGesture), as a Space would, so that the picture counts
// its time from the same frame as the music.
bool firstGestureTaken();
void startFromFirstGesture();
