#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DriverTest.h"
#include "RecordingPart.h"
#include "app/Demo.h"
#include "app/Presentation.h"

namespace {

using Calls = std::vector<std::string>;

std::vector<std::string> entriesAndLeaves() {
    Calls calls;
    for (const std::string& call : fake::log()) {
        if (call.find(".enter") != std::string::npos || call.find(".leave") != std::string::npos) {
            calls.push_back(call);
        }
    }
    return calls;
}

TEST_F(DriverTest, PresentationAlternatesTheScenesAtItsCutsUntilTheMusicEnds) {
    fake::audioState().lengthMs = 78000;
    // 0.125 s a frame, exact in binary, so the clock lands on 25500, 53000 and 78000.
    fake::timerState().frequency = 1024;
    fake::timerState().stepPerRead = 128;
    RecordingPart tunnel("T");
    RecordingPart lattice("L");
    Demo demo;
    addPresentationRows(demo, tunnel, lattice, 78000);
    demo.run();

    const Calls expected = {"T.enter(0)",     "T.leave", "L.enter(25500)", "L.leave",
                            "T.enter(47625)", "T.leave", "L.enter(53000)", "L.leave",
                            "T.enter(64250)", "T.leave"};
    EXPECT_EQ(entriesAndLeaves(), expected);
    EXPECT_EQ(demo.endMs, 78000u);
    EXPECT_EQ(fake::windowState().titles.back(), "VurnTalvek - 78000 / 78000");
}

TEST_F(DriverTest, ShortMusicEndsInAnEarlierRowAndTheLastRowsPartIsStillLeft) {
    fake::timerState().stepPerRead = 100;
    RecordingPart tunnel("T");
    RecordingPart lattice("L");
    Demo demo;
    addPresentationRows(demo, tunnel, lattice, 30000);
    demo.run();

    // Playback ends inside the lattice row; the tunnel of the last row is still left.
    const Calls calls = entriesAndLeaves();
    EXPECT_EQ(demo.endMs, 30000u);
    EXPECT_EQ(calls, (Calls{"T.enter(0)", "T.leave", "L.enter(25500)", "T.leave"}));
}

TEST_F(DriverTest, StartupReportSaysWhatIsMissingInOneLineInTheProgramsOwnName) {
    fake::audioState().soundLoads = false;
    Demo demo;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(reportStartup(demo, "player", "name another file"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "player: cannot play \"mavko_boost.mp3\": no such file; name another file.\n");
}

}  // namespace
