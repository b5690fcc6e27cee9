#include "Score.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "Timeline.h"

namespace soundtrack {
namespace {

// The music turns on the instants where the picture cuts between its
// scenes: one section per row of the presentation's timeline, written for
// that row's scene.
constexpr bool sectionsFollowTheRows() {
    constexpr std::string_view sectionScenes[] = {"tunnel", "lattice", "tunnel", "lattice",
                                                  "tunnel"};
    if (std::size(timeline::rows) != std::size(sectionScenes)) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(sectionScenes); ++i) {
        if (sectionScenes[i] != timeline::rows[i].scene) {
            return false;
        }
    }
    return true;
}
static_assert(sectionsFollowTheRows(),
              "the piece has five sections, one per row: tunnel, lattice, tunnel, lattice, "
              "tunnel; write the music again for other rows");

constexpr double cut(std::size_t row) {
    return timeline::seconds(timeline::rows[row].startMs);
}

constexpr double pieceEnd = 78.0;
// The music swells from silence to full as the tunnel fades in, and fades out with it.
constexpr double fadeInEnd = timeline::seconds(timeline::tunnelFadeIn.endMs);
constexpr double fadeStart = timeline::seconds(timeline::tunnelFadeOut.startMs);
constexpr double fadeEnd = timeline::seconds(timeline::tunnelFadeOut.endMs);
// The loop used for short files: the full groove at the tempo of the first lattice section.
constexpr double loopSeconds = cut(2) - cut(1);
constexpr int loopBars = 12;

struct Chord {
    float root;  // bass note
    std::array<float, 3> tones;
};

// Tunnel: Am F G Em.  Lattice: F G Em Am.  Voiced close so the pad moves little.
constexpr std::array<Chord, 4> tunnel = {
    {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {55, 59, 64}}}};
constexpr std::array<Chord, 4> lattice = {
    {{41, {57, 60, 65}}, {43, {59, 62, 67}}, {40, {59, 64, 67}}, {45, {60, 64, 69}}}};

struct Phrase {
    double step;  // sixteenths from the start of the bar
    double steps;
    float pitch;
};
using Bar = std::vector<Phrase>;

// One bar of melody per chord of each progression.
const std::array<Bar, 4> tunnelTune = {{
    {{0, 6, 76}, {6, 2, 74}, {8, 8, 72}},
    {{0, 6, 69}, {6, 2, 72}, {8, 8, 76}},
    {{0, 6, 74}, {6, 2, 71}, {8, 6, 67}, {14, 2, 69}},
    {{0, 12, 71}, {12, 4, 67}},
}};
const std::array<Bar, 4> latticeTune = {{
    {{0, 3, 72}, {3, 1, 69}, {4, 2, 72}, {6, 2, 74}, {8, 4, 76}, {12, 2, 74}, {14, 2, 72}},
    {{0, 6, 74}, {6, 2, 71}, {8, 4, 67}, {12, 2, 71}, {14, 2, 74}},
    {{0, 3, 76}, {3, 3, 79}, {6, 2, 76}, {8, 4, 74}, {12, 4, 71}},
    {{0, 6, 72}, {6, 2, 71}, {8, 8, 69}},
}};
// Answer to the last bar of the lattice tune: climbs instead of settling.
const Bar latticeLift = {{0, 3, 72}, {3, 3, 74}, {6, 2, 76}, {8, 8, 81}};

// Places notes on a grid of sixteenths inside one section; each section keeps a whole
// number of bars, so its tempo is stretched slightly to land the last bar on the cut.
class Grid {
public:
    Grid(Score& score, double start, double end, int bars)
        : score_(score), start_(start), bar_((end - start) / bars), bars_(bars) {
        score.sections.push_back({start, end, bars});
    }

    int bars() const { return bars_; }
    double time(int bar, double step) const { return start_ + (bar + step / 16.0) * bar_; }

    void hit(Instrument instrument, int bar, double step, float velocity, float pan = 0.0f) {
        score_.notes.push_back({instrument, time(bar, step), 0.1, 0.0f, velocity, pan});
    }

    void tone(Instrument instrument, int bar, double step, double steps, float pitch,
              float velocity, float pan = 0.0f) {
        const double at = time(bar, step);
        score_.notes.push_back(
            {instrument, at, time(bar, step + steps) - at, pitch, velocity, pan});
    }

private:
    Score& score_;
    double start_;
    double bar_;
    int bars_;
};

void fourOnTheFloor(Grid& g, int bar, int beats = 4) {
    for (int beat = 0; beat < beats; ++beat) {
        g.hit(Instrument::Kick, bar, beat * 4, 1.0f);
    }
}

void backbeat(Grid& g, int bar) {
    g.hit(Instrument::Snare, bar, 4, 0.8f);
    g.hit(Instrument::Snare, bar, 12, 0.8f);
}

void offbeatHats(Grid& g, int bar) {
    for (int beat = 0; beat < 4; ++beat) {
        g.hit(Instrument::OpenHat, bar, beat * 4 + 2, 0.22f, 0.2f);
    }
}

void busyHats(Grid& g, int bar) {
    for (int step = 0; step < 16; ++step) {
        if (step % 4 == 2) {
            g.hit(Instrument::OpenHat, bar, step, 0.22f, 0.2f);
        } else {
            g.hit(Instrument::Hat, bar, step, step % 2 == 0 ? 0.3f : 0.18f, -0.25f);
        }
    }
}

// A 16th roll building into the next bar.
void snareRoll(Grid& g, int bar, double fromStep) {
    for (double step = fromStep; step < 16; step += 1) {
        g.hit(Instrument::Snare, bar, step, static_cast<float>(0.3 + 0.5 * step / 16.0));
    }
}

void rollingBass(Grid& g, int bar, const Chord& chord) {
    const float octave[4] = {0, 0, 12, 0};
    for (int step = 0; step < 16; ++step) {
        if (step % 4 != 0) {
            g.tone(Instrument::Bass, bar, step, 0.8, chord.root + octave[step % 4], 0.75f);
        }
    }
}

void heldBass(Grid& g, int bar, const Chord& chord) {
    g.tone(Instrument::Bass, bar, 0, 15.5, chord.root, 0.8f);
}

void chord(Grid& g, int bar, const Chord& chord, float velocity) {
    for (std::size_t i = 0; i < chord.tones.size(); ++i) {
        g.tone(Instrument::Pad, bar, 0, 16, chord.tones[i], velocity,
               static_cast<float>(i) * 0.5f - 0.5f);
    }
}

// Chord tones an octave up, one every `every` sixteenths, swinging across the stereo field.
void arpeggio(Grid& g, int bar, const Chord& chord, int every, float velocity) {
    const int order[8] = {0, 1, 2, 3, 2, 1, 3, 1};
    for (int step = 0, i = 0; step < 16; step += every, ++i) {
        const int k = order[i % 8];
        const float pitch = k == 3 ? chord.tones[0] + 24 : chord.tones[k] + 12;
        g.tone(Instrument::Bell, bar, step, 1, pitch, velocity, i % 2 == 0 ? -0.5f : 0.5f);
    }
}

void melody(Grid& g, int bar, const Bar& phrase, float transpose, float velocity) {
    for (const Phrase& p : phrase) {
        g.tone(Instrument::Lead, bar, p.step, p.steps * 0.92, p.pitch + transpose, velocity);
    }
}

void riserInto(Grid& g, int bar) {
    g.tone(Instrument::Riser, bar, 0, 16, 0.0f, 0.35f);
}

// Opens from dark: pad and a low drone, then drums, bass and finally the tune.
void tunnelIntro(Grid& g) {
    for (int bar = 0; bar < g.bars(); ++bar) {
        const Chord& c = tunnel[bar % 4];
        const bool last = bar == g.bars() - 1;
        chord(g, bar, c, 0.22f);
        if (bar < 4) {
            heldBass(g, bar, c);
            arpeggio(g, bar, c, 4, 0.12f);
            continue;
        }
        fourOnTheFloor(g, bar, last ? 2 : 4);
        rollingBass(g, bar, c);
        if (bar >= 6) {
            offbeatHats(g, bar);
        }
        if (bar >= 8) {
            melody(g, bar, tunnelTune[bar % 4], 0.0f, 0.18f);
            if (last) {
                snareRoll(g, bar, 8);
            } else {
                backbeat(g, bar);
            }
        }
        if (bar >= g.bars() - 2) {
            riserInto(g, bar);
        }
    }
}

// The full groove: everything plays, the bells sparkle like the lattice's facets.
void latticeGroove(Grid& g, bool intoBreak) {
    g.hit(Instrument::Crash, 0, 0, 0.3f);
    for (int bar = 0; bar < g.bars(); ++bar) {
        const Chord& c = lattice[bar % 4];
        const bool last = bar == g.bars() - 1;
        chord(g, bar, c, 0.2f);
        fourOnTheFloor(g, bar, last && intoBreak ? 3 : 4);
        rollingBass(g, bar, c);
        busyHats(g, bar);
        arpeggio(g, bar, c, 2, 0.1f);
        const bool lift = bar % 8 == 7 || (last && !intoBreak);
        melody(g, bar, lift ? latticeLift : latticeTune[bar % 4], 0.0f, 0.2f);
        if (last) {
            snareRoll(g, bar, 8);
            riserInto(g, bar);
        } else {
            backbeat(g, bar);
        }
    }
}

// A short breath: no beat, the tune alone over the pad, then a roll back in.
void tunnelBreak(Grid& g) {
    g.hit(Instrument::Crash, 0, 0, 0.3f);
    g.hit(Instrument::Kick, 0, 0, 1.0f);
    for (int bar = 0; bar < g.bars(); ++bar) {
        const Chord& c = tunnel[bar % 4];
        chord(g, bar, c, 0.25f);
        heldBass(g, bar, c);
        arpeggio(g, bar, c, 4, 0.12f);
        melody(g, bar, tunnelTune[bar % 4], 12.0f, 0.14f);
    }
    const int last = g.bars() - 1;
    riserInto(g, last);
    snareRoll(g, last, 4);
}

// Back in the tunnel at full strength; the last bar rings out under the picture's fade.
void tunnelOutro(Grid& g) {
    g.hit(Instrument::Crash, 0, 0, 0.3f);
    const int last = g.bars() - 1;
    for (int bar = 0; bar < last; ++bar) {
        const Chord& c = tunnel[bar % 4];
        chord(g, bar, c, 0.22f);
        fourOnTheFloor(g, bar);
        backbeat(g, bar);
        rollingBass(g, bar, c);
        busyHats(g, bar);
        arpeggio(g, bar, c, 2, 0.09f);
        melody(g, bar, tunnelTune[bar % 4], 12.0f, 0.14f);
    }
    g.hit(Instrument::Crash, last, 0, 0.3f);
    g.hit(Instrument::Kick, last, 0, 1.0f);
    chord(g, last, tunnel[0], 0.25f);
    heldBass(g, last, tunnel[0]);
    g.tone(Instrument::Lead, last, 0, 16, 69, 0.16f);
}

}  // namespace

Score composePiece() {
    Score score;
    score.length = pieceEnd;
    score.fadeInEnd = fadeInEnd;
    score.fadeStart = fadeStart;
    score.fadeEnd = fadeEnd;
    Grid intro(score, cut(0), cut(1), 14);
    tunnelIntro(intro);
    Grid first(score, cut(1), cut(2), 12);
    latticeGroove(first, true);
    Grid breath(score, cut(2), cut(3), 3);
    tunnelBreak(breath);
    Grid second(score, cut(3), cut(4), 6);
    latticeGroove(second, false);
    Grid outro(score, cut(4), fadeEnd, 7);
    tunnelOutro(outro);
    return score;
}

Score composeLoop(double seconds) {
    Score score;
    score.length = seconds;
    // A few milliseconds of fade so the cut at the end does not click.
    score.fadeStart = std::max(0.0, seconds - 0.005);
    score.fadeEnd = seconds;
    const auto loops = static_cast<int>(std::ceil(seconds / loopSeconds));
    for (int i = 0; i < loops; ++i) {
        Grid g(score, i * loopSeconds, (i + 1) * loopSeconds, loopBars);
        latticeGroove(g, false);
    }
    return score;
}

}  // namespace soundtrack
