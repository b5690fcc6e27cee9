/*
 * Runs the demo with two recording parts on the presentation's timeline rows. From the fake log,
 * it checks that each row's part is entered on the first frame at or after the row's start and is
 * left in row order. It also checks where playback ends, both with full-length music and with
 * music cut short.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverTest.h"
#include "RecordingPart.h"
#include "Timeline.h"
#include "app/Demo.h"
#include "app/TimelineRows.h"

namespace {

using Calls = std::vector<std::string>;

// Keeps only the enter and leave calls, in log order, so that init and render calls do not take
// part in the comparison.
std::vector<std::string> entriesAndLeaves() {
    Calls calls;
    for (const std::string& call : fake::log()) {
        if (call.find(".enter") != std::string::npos || call.find(".leave") != std::string::npos) {
            calls.push_back(call);
        }
    }
    return calls;
}

// A row is entered on the first frame at or after its start.
std::string entered(const char* part, std::uint32_t startMs, std::uint32_t frameMs) {
    // Rounds startMs up to a multiple of frameMs: with startMs 100 and frameMs 125, (100 + 124) /
    // 125 is 1, so the row is entered at 125, while a start already on a frame stays as it is.
    const std::uint32_t firstFrame = (startMs + frameMs - 1) / frameMs * frameMs;
    return std::string(part) + ".enter(" + std::to_string(firstFrame) + ")";
}

TEST_F(DriverTest, PresentationAlternatesTheScenesAtItsCutsUntilTheMusicEnds) {
    fake::audioState().lengthMs = 78000;
    // 0.125 s a frame, exact in binary.
    constexpr std::uint32_t frameMs = 125;
    // 128 ticks a frame at 1024 a second give the 125 ms above, so every frame time is a whole
    // number of milliseconds.
    fake::timerState().frequency = 1024;
    fake::timerState().stepPerFrame = 128;
    RecordingPart tunnel("T");
    RecordingPart lattice("L");
    Demo demo;
    addTimelineRows(demo, {&tunnel, &lattice});
    demo.run();

    Calls expected;
    for (const timeline::Row& row : timeline::rows) {
        const char* part = row.scene == "tunnel" ? "T" : "L";
        expected.push_back(entered(part, row.startMs, frameMs));
        expected.push_back(std::string(part) + ".leave");
    }
    EXPECT_EQ(entriesAndLeaves(), expected);
    EXPECT_EQ(demo.endMs(), 78000u);
    EXPECT_EQ(fake::windowState().titles.back(), "VurnTalvek - 78000 / 78000");
}

TEST_F(DriverTest, ShortMusicEndsInAnEarlierRowAndTheLastRowsPartIsStillLeft) {
    fake::timerState().stepPerFrame = 100;
    const std::uint32_t latticeStart = timeline::rows[1].startMs;
    // The music ends 4.5 s after the second row starts, so no later row is entered.
    const std::uint32_t musicMs = latticeStart + 4500;
    fake::audioState().lengthMs = musicMs;
    RecordingPart tunnel("T");
    RecordingPart lattice("L");
    Demo demo;
    addTimelineRows(demo, {&tunnel, &lattice});
    demo.run();

    // Playback ends inside the lattice row; the tunnel of the last row is still left.
    const Calls calls = entriesAndLeaves();
    EXPECT_EQ(demo.endMs(), musicMs);
    EXPECT_EQ(calls, (Calls{"T.enter(0)", "T.leave", entered("L", latticeStart, 100), "T.leave"}));
}

}  // namespace
