#pragma once

// The calls Browser.js offers the web platform layer.
extern "C" {

using MusicLoaded = void (*)(void* user, char* error);
void vurn_music_load(const char* url, MusicLoaded done, void* user);
double vurn_music_frames(const char* url);
double vurn_music_rate();

void vurn_channel_play();
void vurn_channel_pause(int paused);
void vurn_channel_seek(double seconds);
void vurn_channel_stop();
double vurn_channel_heard();

double vurn_page_microseconds();
void vurn_audio_wake();
int vurn_page_activated();

using PageCallback = void (*)(void* user);
void vurn_page_say(const char* text);
void vurn_page_say_ended(const char* text, PageCallback again, void* user);
char* vurn_page_query();
void vurn_page_fullscreen(int on);
}
