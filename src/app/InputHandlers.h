#pragma once

// Window event handlers. They run inside the buffer swap, between frames,
// and reach the Demo and the Renderer through their instance pointers.
void onResize(int width, int height);
void onKey(int key, int action);
void onMouseButton(int button, int action);
void onMouseMove(int x, int y);
void ignoreEvent(int position);
void ignoreEvent(int character, int action);

// Jumps to x / width of the presentation; positions outside the window are ignored.
void scrubTo(int x);
