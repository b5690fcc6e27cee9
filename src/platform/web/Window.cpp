#include "platform/Window.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/WindowEvents.h"
#include "platform/web/Browser.h"
#include "platform/web/PageInput.h"

// The window on a page: a canvas that fills the browser's window, drawn at
// its size in device pixels, with a WebGL 2 context. Input arrives between
// animation frames; it is kept and handed to the event handler inside
// swapBuffers, as the classic interface does.
namespace window {
namespace {

constexpr const char* canvas = "#canvas";

// The one window these calls act on.
struct State {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::string error;
    std::string title;
    std::vector<Event> events;
    // In CSS pixels, the unit of pointer positions.
    int cssWidth = 0;
    int cssHeight = 0;
    // The window's, in device pixels.
    int pixelWidth = 0;
    int pixelHeight = 0;
    // The canvas's drawing buffer: the window's, or smaller and stretched
    // over it by the page's compositor.
    int bufferWidth = 0;
    int bufferHeight = 0;
    // For the benchmark: the buffer stays the window's, as the page once drew.
    bool wholeBufferOnly = false;
    // The largest side the context draws, once open: a window grown past it
    // while playing is drawn at the largest size of its shape it can. Zero
    // at the opening, where a window past it is refused whole.
    int largestSide = 0;
    int cursorX = 0;
    int cursorY = 0;
    bool leftDown = false;
    EventHandler handler;
};

State state;

Event keyEvent(int key, int action) {
    Event event{Event::Kind::key};
    event.key = key;
    event.action = action;
    return event;
}

Event leftButtonEvent(int action) {
    Event event{Event::Kind::button};
    event.button = mouseButtonLeft;
    event.action = action;
    return event;
}

// The canvas fills the window: its position is the pointer's in the window.
Event moveEvent(const EmscriptenMouseEvent& mouse) {
    Event event{Event::Kind::move};
    event.x = static_cast<int>(mouse.clientX);
    event.y = static_cast<int>(mouse.clientY);
    return event;
}

// Only the keys with a meaning; the page keeps the others (reload, tabs...).
int translateKey(const EmscriptenKeyboardEvent& event) {
    const std::string code = event.code;
    if (code == "Space") {
        return keySpace;
    }
    if (code == "Escape") {
        return keyEsc;
    }
    if (code == "ArrowLeft") {
        return keyLeft;
    }
    if (code == "ArrowRight") {
        return keyRight;
    }
    if (code == "Home") {
        return keyHome;
    }
    if (code == "KeyF" && !event.ctrlKey && !event.altKey && !event.metaKey) {
        return keyF;
    }
    return -1;
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
    const int key = translateKey(*event);
    if (waitingForFirstGesture()) {
        firstGestureTaken();
        return key != -1;
    }
    // Sound the browser suspended (a call, a lost device) may go on only in a gesture.
    vurn_audio_wake();
    // A focused control's own keys: a button's Space, the slider's arrows;
    // the link's address takes every key (Escape closes it).
    if (vurn_controls_typing() != 0 ||
        (key != keyEsc && key != keyF && vurn_controls_focused() != 0)) {
        return EM_FALSE;
    }
    if (key != -1 && !event->repeat) {
        state.events.push_back(keyEvent(key, press));
    }
    return key != -1;
}

EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* event, void*) {
    const int key = translateKey(*event);
    if (key != -1) {
        state.events.push_back(keyEvent(key, release));
    }
    // A focused button is pressed by Space as the key comes up.
    return key != -1 && vurn_controls_focused() == 0;
}

EM_BOOL onMouseDown(int, const EmscriptenMouseEvent* event, void*) {
    if (waitingForFirstGesture()) {
        firstGestureTaken();
        return EM_FALSE;
    }
    vurn_audio_wake();
    if (event->button != 0) {
        return EM_FALSE;
    }
    state.events.push_back(moveEvent(*event));
    state.events.push_back(leftButtonEvent(press));
    return EM_FALSE;
}

EM_BOOL onMouseUp(int, const EmscriptenMouseEvent* event, void*) {
    if (event->button == 0) {
        state.events.push_back(leftButtonEvent(release));
    }
    return EM_FALSE;
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* event, void*) {
    state.events.push_back(moveEvent(*event));
    return EM_FALSE;
}

// Follows the browser's window: the drawing buffer at its CSS size times
// the device's pixel ratio. True when the size changed.
bool followWindowSize() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(canvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    double across = cssWidth * ratio;
    double down = cssHeight * ratio;
    const double widest = std::max(across, down);
    if (state.largestSide > 0 && widest > state.largestSide) {
        across *= state.largestSide / widest;
        down *= state.largestSide / widest;
    }
    const int width = static_cast<int>(across + 0.5);
    const int height = static_cast<int>(down + 0.5);
    state.cssWidth = static_cast<int>(cssWidth + 0.5);
    state.cssHeight = static_cast<int>(cssHeight + 0.5);
    if (width == state.pixelWidth && height == state.pixelHeight) {
        return false;
    }
    state.pixelWidth = width;
    state.pixelHeight = height;
    drawInto(width, height);
    return true;
}

void deliverEvents() {
    if (followWindowSize()) {
        Event resized{Event::Kind::resize};
        resized.width = state.pixelWidth;
        resized.height = state.pixelHeight;
        deliver(resized);
    }
    // A handler may end the window's life; take the events first.
    std::vector<Event> events;
    events.swap(state.events);
    for (const Event& event : events) {
        if (event.kind == Event::Kind::button) {
            state.leftDown = event.action == press;
        } else if (event.kind == Event::Kind::move) {
            state.cursorX = event.x;
            state.cursorY = event.y;
        }
        deliver(event);
    }
    deliverPageInput();
}

}  // namespace

EventHandler& eventHandler() {
    return state.handler;
}

bool framebufferSize(int* width, int* height) {
    *width = state.pixelWidth;
    *height = state.pixelHeight;
    return state.context != 0;
}

bool cursorPosition(int* x, int* y) {
    *x = state.cursorX;
    *y = state.cursorY;
    return state.context != 0;
}

bool init() {
    return true;
}

// The page decides the size: the canvas fills the browser's window, and full
// screen needs a click or a key, so it is asked for with 'f'.
bool open(int, int, int, int, int, int alphaBits, int depthBits, int stencilBits, Mode) {
    if (state.context == 0) {
        EmscriptenWebGLContextAttributes attributes;
        emscripten_webgl_init_context_attributes(&attributes);
        attributes.majorVersion = 2;
        attributes.minorVersion = 0;
        attributes.alpha = alphaBits > 0;
        attributes.depth = depthBits > 0;
        attributes.stencil = stencilBits > 0;
        attributes.antialias = EM_FALSE;
        state.context = emscripten_webgl_create_context(canvas, &attributes);
        if (state.context <= 0) {
            state.context = 0;
            state.error = "this browser has no WebGL 2";
            return false;
        }
    }
    emscripten_webgl_make_context_current(state.context);
    // The half-float targets draw only with this, which a context given back
    // after a loss no longer has.
    emscripten_webgl_enable_extension(state.context, "EXT_color_buffer_float");
    state.largestSide = 0;
    state.wholeBufferOnly = vurn_page_whole_canvas_only() != 0;
    followWindowSize();
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    GLint texture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    state.largestSide = std::min({viewport[0], viewport[1], static_cast<int>(texture)});
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyUp);
    // Bubbling: a press on the controls stops there and never scrubs.
    emscripten_set_mousedown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE,
                                      onMouseDown);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouseUp);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE,
                                      onMouseMove);
    return true;
}

bool loadGlEntryPoints() {
    return state.context != 0;
}

const char* lastError() {
    return state.error.c_str();
}

void setTitle(const char* title) {
    if (state.title != title) {
        state.title = title;
        emscripten_set_window_title(title);
    }
}

bool isOpen() {
    return state.context != 0;
}

// The browser shows the frame when the animation frame returns.
void swapBuffers() {
    deliverEvents();
}

// A page does not wait: the next animation frame comes anyway.
void swapBuffersAndWait(double) {
    deliverEvents();
}

// A page never waits: the browser asks for each frame at its display's rate.
void handleEventsFor(double) {}

int refreshRate() {
    return 0;
}

void getMousePos(int* x, int* y) {
    *x = state.cursorX;
    *y = state.cursorY;
}

int getMouseButton(int button) {
    return button == mouseButtonLeft && state.leftDown ? press : release;
}

void getWindowSize(int* width, int* height) {
    *width = state.cssWidth;
    *height = state.cssHeight;
}

// The whole page, so that its line and controls stay over the picture; as
// last asked, however fast the asking, once the browser has done it.
void setFullscreen(bool fullscreen) {
    vurn_page_fullscreen(fullscreen ? 1 : 0);
}

bool isFullscreen() {
    return vurn_page_fullscreen_wanted() != 0;
}

bool bringsUpSmallerBuffers() {
    return state.context != 0 && !state.wholeBufferOnly;
}

// The canvas keeps its CSS size, the window's, whatever its buffer's.
bool drawInto(int width, int height) {
    if (state.wholeBufferOnly && (width != state.pixelWidth || height != state.pixelHeight)) {
        return false;
    }
    if (width != state.bufferWidth || height != state.bufferHeight) {
        emscripten_set_canvas_element_size(canvas, width, height);
        state.bufferWidth = width;
        state.bufferHeight = height;
    }
    return true;
}

// The context stays with the canvas for the next presentation on the page;
// the input goes.
void terminate() {
    emscripten_html5_remove_all_event_listeners();
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = state.context;
    state = State{};
    state.context = context;
}

}  // namespace window
