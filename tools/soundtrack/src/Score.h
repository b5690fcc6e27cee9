#pragma once

#include <vector>

// What plays when: the arrangement as a list of timed notes.
namespace soundtrack {

enum class Instrument { Kick, Snare, Hat, OpenHat, Crash, Riser, Bass, Pad, Lead, Bell };

struct Note {
    Instrument instrument;
    double start;   // seconds from the start of the piece
    double length;  // seconds the note is held
    float pitch;    // MIDI note number; ignored by the drums
    float velocity;
    float pan;  // -1 left .. 1 right
};

// A stretch of the piece that follows one scene of the picture.
struct Section {
    double start;
    double end;
    int bars;
};

struct Score {
    double length = 0.0;     // seconds of audio to render
    double fadeInEnd = 0.0;  // master gain rises from silence at 0 to full here
    double fadeStart = 0.0;  // master fade to silence between these times
    double fadeEnd = 0.0;
    std::vector<Section> sections;
    std::vector<Note> notes;
};

// The full soundtrack, cut to the presentation's schedule.
Score composePiece();

// A loop of the full groove, audible from the first sample, exactly `seconds` long.
Score composeLoop(double seconds);

}  // namespace soundtrack
