#pragma once

// A page may start sound only after a click or a key, so its first one
// starts the presentation and nothing else (see page::onFirstGesture). The
// window layer asks with every click and key press: true when this one was
// that first one, and the caller drops it.
bool firstGestureTaken();
