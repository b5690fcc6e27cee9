#pragma once

// The calls the browser's side offers the web platform layer, by the
// --js-library file that holds them.
extern "C" {

// Audio.js: the music and the channel that plays it.
using MusicLoaded = void (*)(void* user, char* error);
void vurn_music_load(const char* url, MusicLoaded done, void* user);
double vurn_music_frames(const char* url);
double vurn_music_rate();

void vurn_channel_play();
void vurn_channel_pause(int paused);
void vurn_channel_seek(double frame);
void vurn_channel_stop();
double vurn_channel_heard();

void vurn_audio_wake();

// Lifecycle.js: the page's address, clock, line, gestures, full screen and
// graphics context.
double vurn_page_microseconds();
int vurn_page_activated();
using PageCallback = void (*)(void* user);
void vurn_page_say(const char* text);
void vurn_page_say_ended(const char* text, PageCallback again, void* user);
char* vurn_page_query();
// The benchmark's switch to the page's own bring-up passes, as before.
int vurn_page_whole_canvas_only();

int vurn_page_touch();
void vurn_page_fullscreen(int on);
int vurn_page_fullscreen_wanted();
using ContextChanged = void (*)(void* user, int lost);
void vurn_page_on_context(ContextChanged changed, void* user);

// Controls.js: the player controls.
using ControlCommand = int (*)(int kind, double value);
void vurn_controls_listen(ControlCommand command, const char* kinds);
void vurn_controls_show();
void vurn_controls_at(double nowMs, double endMs, const char* state, const char* text);
void vurn_controls_hide();
int vurn_controls_focused();
int vurn_controls_typing();
}
