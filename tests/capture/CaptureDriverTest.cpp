#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "OddLengthMusic.h"
#include "TempFolder.h"
#include "Timeline.h"
#include "app/Demo.h"
#include "app/TimelineRows.h"
#include "capture/CaptureClock.h"
#include "capture/FrameTimes.h"
#include "platform/capture/CaptureWindow.h"
#include "render/Part.h"
#include "render/Renderer.h"

// The real driver stepped by the capture's clock on the capture platform
// layers, with parts that note what they are asked to draw instead of drawing.
namespace {

struct Call {
    std::string what;
    std::uint32_t ms;

    bool operator==(const Call& other) const { return what == other.what && ms == other.ms; }
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
    return out << call.what << "(" << call.ms << ")";
}

class NotingPart : public Part {
public:
    NotingPart(std::string name, std::vector<Call>& calls) : name(std::move(name)), calls(calls) {}

    void enter(std::uint32_t ms) override { calls.push_back({name + ".enter", ms}); }
    void render(std::uint32_t ms, Renderer&) override { calls.push_back({name + ".render", ms}); }

private:
    std::string name;
    std::vector<Call>& calls;
};

struct CaptureRun {
    std::vector<Call> calls;
    std::vector<std::size_t> keptIndices;
    std::array<float, 4> resolution{};
    std::uint32_t musicMs = 0;
};

// Runs the presentation over [fromMs, toMs) at `fps` at a 40x20 capture size,
// or only shard `shard` of `shards` of it.
CaptureRun capture(std::uint32_t fromMs, std::uint32_t toMs, std::uint32_t fps,
                   std::uint32_t shard = 1, std::uint32_t shards = 1) {
    CaptureRun run;
    capture::setWindowSize(40, 20);
    Settings settings;
    settings.musicPath = VURNTALVEK_CAPTURE_MUSIC;
    const FrameSpan span = shardSpan(frameCount({fromMs, toMs}, fps), shard, shards);
    // As the capture does: the shard starts at its first frame.
    settings.startMs = frameMs(fromMs, span.first, fps);
    Demo demo(settings);
    EXPECT_FALSE(demo.failure());
    EXPECT_TRUE(demo.hasMusic());
    if (!demo.hasMusic()) {
        return run;
    }
    run.resolution = demo.renderer()->resolution;
    run.musicMs = demo.musicLengthMs();
    NotingPart tunnel("tunnel", run.calls);
    NotingPart lattice("lattice", run.calls);
    addTimelineRows(demo, {&tunnel, &lattice});
    CaptureClock clock(frameTimes(fromMs, span, fps), [&](std::size_t index) {
        run.keptIndices.push_back(index);
        return true;
    });
    EXPECT_TRUE(demo.run(clock));
    demo.clear();
    return run;
}

// The part the schedule shows at `ms`.
std::string partAt(std::uint32_t ms) {
    std::string_view scene = timeline::rows[0].scene;
    for (const timeline::Row& row : timeline::rows) {
        if (row.startMs <= ms) {
            scene = row.scene;
        }
    }
    return std::string(scene);
}

std::vector<Call> renders(const std::vector<Call>& calls) {
    std::vector<Call> result;
    for (const Call& call : calls) {
        if (call.what.find(".render") != std::string::npos) {
            result.push_back(call);
        }
    }
    return result;
}

// For each frame drawn: its call and how often each part had been entered
// before it, which is what a part's picture may depend on.
std::vector<std::pair<Call, std::array<int, 2>>> drawnWithEntries(const std::vector<Call>& calls) {
    std::vector<std::pair<Call, std::array<int, 2>>> result;
    std::array<int, 2> entries{};
    for (const Call& call : calls) {
        if (call.what == "tunnel.enter") {
            ++entries[0];
        } else if (call.what == "lattice.enter") {
            ++entries[1];
        } else {
            result.push_back({call, entries});
        }
    }
    return result;
}

TEST(CaptureDriverTest, EveryFrameOfTheWholeMusicAtItsExactMillisecond) {
    const CaptureRun run = capture(0, 56000, 60);
    ASSERT_EQ(run.musicMs, 56000u);
    EXPECT_EQ(run.resolution, (std::array<float, 4>{40, 20, 0, 0}));

    const std::vector<Call> drawn = renders(run.calls);
    ASSERT_EQ(drawn.size(), 3360u);
    ASSERT_EQ(run.keptIndices.size(), 3360u);
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        const std::uint32_t ms = frameMs(0, k, 60);
        ASSERT_EQ(drawn[k], (Call{partAt(ms) + ".render", ms})) << "frame " << k;
        ASSERT_EQ(run.keptIndices[k], k);
    }
}

TEST(CaptureDriverTest, LateStartEntersEveryRowInOrderWithoutDrawing) {
    using timeline::rows;
    const std::uint32_t from = rows[3].startMs + 2000;  // inside the second lattice row
    const CaptureRun run = capture(from, from + 500, 4);
    const std::vector<Call> expected = {
        {"tunnel.enter", rows[0].startMs}, {"lattice.enter", rows[1].startMs},
        {"tunnel.enter", rows[2].startMs}, {"lattice.enter", from},
        {"lattice.render", from},          {"lattice.render", from + 250},
    };
    EXPECT_EQ(run.calls, expected);
    EXPECT_EQ(run.keptIndices, (std::vector<std::size_t>{0, 1}));
}

TEST(CaptureDriverTest, ShardsDrawTheirFramesAfterTheSameEntriesAsTheWholeCapture) {
    // From the end of the lattice's first row through its second, 4 s ahead:
    // a late shard passes two row ends before its first frame.
    const auto whole = drawnWithEntries(capture(47000, 55500, 2).calls);
    ASSERT_EQ(whole.size(), 17u);
    for (const std::uint32_t shards : {2u, 3u, 7u}) {
        std::vector<std::pair<Call, std::array<int, 2>>> joined;
        for (std::uint32_t i = 1; i <= shards; ++i) {
            const CaptureRun run = capture(47000, 55500, 2, i, shards);
            const auto drawn = drawnWithEntries(run.calls);
            joined.insert(joined.end(), drawn.begin(), drawn.end());
            // Kept frames are numbered within the shard.
            for (std::size_t k = 0; k < run.keptIndices.size(); ++k) {
                EXPECT_EQ(run.keptIndices[k], k);
            }
        }
        EXPECT_EQ(joined, whole) << shards << " shards";
    }
}

TEST(CaptureDriverTest, CountsMusicOfOddLengthByItsFramesCutAsTheDemoDoes) {
    const TempFolder dir("vurntalvek-length");
    capture::setWindowSize(40, 20);
    for (const OddLength& length : oddLengths) {
        Settings settings;
        settings.musicPath = makeOddLengthMusic(dir, VURNTALVEK_SOUNDTRACK_TOOL, length);
        const Demo demo(settings);
        ASSERT_TRUE(demo.hasMusic());
        EXPECT_EQ(demo.musicLengthMs(), length.ms) << length.seconds << " s";
    }
}

}  // namespace
