#pragma once

// The calls Browser.js offers the web platform layer.
extern "C" {

using MusicLoaded = void (*)(void* user, char* error);
void vurn_music_load(const char* url, MusicLoaded done, void* user);
double vurn_music_frames(const char* url);
double vurn_music_rate();

void vurn_channel_play();
void vurn_channel_pause(int paused);
void vurn_channel_seek(double frame);
void vurn_channel_stop();
double vurn_channel_heard();

double vurn_page_microseconds();
void vurn_audio_wake();
int vurn_page_activated();

using PageCallback = void (*)(void* user);
void vurn_page_say(const char* text);
void vurn_page_say_ended(const char* text, PageCallback again, void* user);
char* vurn_page_query();

// Controls.js: the player controls and what a phone's browser offers.
using ControlCommand = int (*)(int kind, double value);
void vurn_controls_listen(ControlCommand command);
void vurn_controls_show();
void vurn_controls_at(double nowMs, double endMs, int paused, const char* text);
void vurn_controls_hide();
int vurn_controls_focused();
int vurn_page_touch();
void vurn_page_fullscreen(int on);
int vurn_page_fullscreen_wanted();
using ContextChanged = void (*)(void* user, int lost);
void vurn_page_on_context(ContextChanged changed, void* user);
}
