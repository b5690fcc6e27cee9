#pragma once

#include <functional>

// One window with its GL context, driven by plain calls in the style of the
// classic single-window interface: input arrives as one kind of event through
// one handler, which is told the size and the cursor once when it is set;
// events are processed inside swapBuffers, key repeats are dropped. Printable
// keys arrive as their upper-case character; of the others Esc, the arrows
// Left and Right and Home have codes of their own, the rest arrive as -1.
namespace window {

constexpr int keySpace = 32;
constexpr int keyF = 'F';
constexpr int keyEsc = 257;
constexpr int keyLeft = 258;
constexpr int keyRight = 259;
constexpr int keyHome = 260;
constexpr int release = 0;
constexpr int press = 1;
constexpr int mouseButtonLeft = 0;
constexpr int mouseButtonRight = 1;
constexpr int mouseButtonMiddle = 2;

enum class Mode { windowed, fullscreen, hidden };

// What happened, with the fields of its kind: a resize's new size in pixels,
// a key or a button with press or release, a cursor's position in screen
// coordinates (the unit of getWindowSize).
struct Event {
    enum class Kind { resize, key, button, move };
    Kind kind = Kind::key;
    int key = -1;
    int button = mouseButtonLeft;
    int action = press;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
using EventHandler = std::function<void(const Event& event)>;

// init, open and loadGlEntryPoints return false on failure; lastError() then
// says what the window system reported.
bool init();
bool open(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
          int depthBits, int stencilBits, Mode mode);
bool loadGlEntryPoints();
const char* lastError();

void setTitle(const char* title);
// Every event from now on goes to `handler` (none with an empty one); an open
// window tells it its size and the cursor's position at once.
void setEventHandler(EventHandler handler);

// False once the window has been asked to close (by the window system or by a
// signal to stop); the GL context stays usable until terminate so that GL
// objects can still be deleted.
bool isOpen();

// Shows the frame, then runs the callbacks for the events that have arrived.
void swapBuffers();

// Shows the frame, then waits until an event arrives or the time has passed,
// and runs the callbacks for the events that have arrived.
void swapBuffersAndWait(double seconds);

// Runs the callbacks for the events that arrive in the next `seconds`, and
// returns once they have passed: a wait that still answers input.
void handleEventsFor(double seconds);

// How many times a second the window's display shows a new picture; 0 where
// the window system does not say (Xvfb).
int refreshRate();

// Where the cursor was at the last position event delivered, or where it was
// when the window opened: it agrees with the events handled so far, not with
// the pointer's live position, which may have moved on since.
void getMousePos(int* x, int* y);
int getMouseButton(int button);

// The window's size in screen coordinates, as the events handled so far left
// it (the unit of cursor positions, unlike the size callback's pixels).
void getWindowSize(int* width, int* height);

// Full screen in the mode of the size the window was opened with, or back to
// a window, which then gets its last place and size as a window (or, when it
// opened full screen, the opening size centred on the screen). A hidden
// window stays as it is.
void setFullscreen(bool fullscreen);
bool isFullscreen();

// The frames from now on drawn into a buffer of width x height pixels, which
// the window system stretches over the whole window (a page's canvas shown at
// its own size); the window's size and its size callback stay as they are.
// False, and nothing changes, where the window shows only what fills it.
bool drawInto(int width, int height);
// Whether drawInto takes a smaller buffer than the window: known once open.
bool bringsUpSmallerBuffers();

void terminate();

}  // namespace window
