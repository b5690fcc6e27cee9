/*
 * Checks the capture's frame timing arithmetic and the helpers around it. frameCount turns a
 * millisecond range and a rate into a count, and frameTimes and frameMs place each frame at an
 * exact millisecond from the range's start. shardSpan splits the count into contiguous spans, and
 * soundFrameAt maps a picture frame to a sound sample frame. resolveRange and parseSeconds check a
 * range and a seconds text, and progressLine formats the running count. Most tests are case tables
 * run in a loop, with the case's text or numbers streamed into each failure.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Timeline.h"
#include "app/SettingValues.h"
#include "capture/FrameTimes.h"
#include "capture/Options.h"
#include "capture/ProgressBar.h"

namespace {

using timeline::rows;

// Frame k lands at fromMs + k × 1000 / fps, truncated, so at 3 fps the later frames are 333 and
// 666, not 333 and 667. The count truncates too, so 1900 ms at 1 fps holds one frame.
TEST(FrameTimesTest, FramesFallAtTheirMillisecondFromTheFirst) {
    struct FramesCase {
        const char* what;
        std::uint32_t fromMs;
        std::uint32_t toMs;
        std::uint32_t fps;
        std::vector<std::uint32_t> frames;
    };
    // The rows[3] case takes its start from the timeline, so the same arithmetic is checked away
    // from zero. The last case is one frame at 1000 fps in the millisecond just below 78000.
    const std::vector<FramesCase> cases = {
        {"from the start", 0, 1000, 4, {0, 250, 500, 750}},
        {"thirds of a second truncate", 0, 1000, 3, {0, 333, 666}},
        {"a count rounds down", 0, 1900, 1, {0}},
        {"inside a row",
         rows[3].startMs + 2000,
         rows[3].startMs + 2500,
         4,
         {rows[3].startMs + 2000, rows[3].startMs + 2250}},
        {"the last millisecond of the music", 77999, 78000, 1000, {77999}},
    };
    for (const FramesCase& c : cases) {
        const std::uint64_t count = frameCount({c.fromMs, c.toMs}, c.fps);
        EXPECT_EQ(frameTimes(c.fromMs, {0, count}, c.fps), c.frames) << c.what;
    }
}

// The listed sizes are the differences of floor(i × count / shards) for i from 0. For 3 frames in
// 5 shards the bounds are 0, 0, 1, 1, 2, 3, giving sizes 0, 1, 0, 1, 1. An empty list, as for
// 86400000 frames in 100000 shards, checks only order, evenness and the total.
TEST(FrameTimesTest, ShardsCoverEveryFrameOnceInOrderAndEvenly) {
    struct ShardCase {
        std::uint64_t count;
        std::uint32_t shards;
        std::vector<std::uint64_t> sizes;
    };
    const std::vector<ShardCase> cases = {
        {4680, 1, {4680}},
        {10, 3, {3, 3, 4}},
        {7, 7, {1, 1, 1, 1, 1, 1, 1}},
        {3, 5, {0, 1, 0, 1, 1}},
        {1, 2, {0, 1}},
        {4680, 8, {585, 585, 585, 585, 585, 585, 585, 585}},
        {86400000, 100000, {}},
    };
    for (const ShardCase& c : cases) {
        std::uint64_t next = 0;
        // Shards are numbered from 1, so sizes are indexed with i - 1. next holds where the
        // following shard must begin, so a gap or an overlap fails the first ASSERT.
        for (std::uint32_t i = 1; i <= c.shards; ++i) {
            const FrameSpan span = shardSpan(c.count, i, c.shards);
            ASSERT_EQ(span.first, next) << c.count << " frames, shard " << i << "/" << c.shards;
            // Evenness: each shard holds count / shards frames or one more, so 10 frames in 3
            // shards gives shards of 3 or 4.
            ASSERT_LE(span.count, c.count / c.shards + 1);
            ASSERT_GE(span.count, c.count / c.shards);
            if (!c.sizes.empty()) {
                EXPECT_EQ(span.count, c.sizes[i - 1]) << "shard " << i << "/" << c.shards;
            }
            next += span.count;
        }
        // The spans must add up to exactly the count, so no frame is lost after the last shard.
        EXPECT_EQ(next, c.count) << c.count << " frames in " << c.shards << " shards";
    }
}

// At 2 fps frames are 500 ms apart from 52000, and 7 frames split 2, 2, 3 over three shards. The
// third shard therefore starts at frame 4, 54000 ms, and carries the final 55000 frame.
TEST(FrameTimesTest, EachShardHasItsOwnFramesOfTheWhole) {
    // 52 to 55.5 s at 2 fps: 7 frames.
    const std::uint64_t count = frameCount({52000, 55500}, 2);
    ASSERT_EQ(count, 7u);
    const std::vector<std::vector<std::uint32_t>> shards = {
        {52000, 52500}, {53000, 53500}, {54000, 54500, 55000}};
    for (std::uint32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(frameTimes(52000, shardSpan(count, i, 3), 2), shards[i - 1])
            << "shard " << i << "/3";
    }
    // An empty span yields no times, even when its first index lies beyond the frames a count
    // would give.
    EXPECT_EQ(frameTimes(0, {250, 0}, 4), std::vector<std::uint32_t>{});
}

TEST(FrameTimesTest, FrameTimesStayExactOverALongCapture) {
    // 78 s at 60 fps: the last frame is 77983 ms, not drifted by float steps.
    const std::uint64_t count = frameCount({0, 78000}, 60);
    EXPECT_EQ(count, 4680u);
    // 4679 × 1000 / 60 is 77983.33, truncated to 77983. For frameMs(1500, 3, 60), 3 × 1000 / 60 =
    // 50 ms is added to the start.
    EXPECT_EQ(frameMs(0, count - 1, 60), 77983u);
    EXPECT_EQ(frameMs(1500, 3, 60), 1550u);
}

// Each expected value is (fromMs / 1000 + k / fps) × rate, rounded down once at the end. 1000 ms
// plus a third of a second at 44100 Hz is 44100 + 14700 = 58800, whereas the truncated frame time
// 1333 ms would give 58785. Likewise, 1000 thousandths reach 44100 rather than 1000 × 44 = 44000.
TEST(FrameTimesTest, SoundFramesFollowTheExactFrameTimes) {
    struct SoundCase {
        const char* what;
        std::uint32_t fromMs;
        std::uint64_t k;
        std::uint32_t fps;
        int rate;
        std::uint64_t frame;
    };
    // The last case needs 64-bit arithmetic: 172800000 ms × 48000 / 1000 is 8294400000, more than
    // 32 bits hold.
    const std::vector<SoundCase> cases = {
        {"the start is --from", 9000, 0, 10, 44100, 396900},
        {"two seconds on", 9000, 20, 10, 44100, 485100},
        {"a third of a second, exact", 1000, 1, 3, 44100, 58800},
        {"a thousandth rounds down", 0, 1, 1000, 44100, 44},
        {"three thousandths round down once", 0, 3, 1000, 44100, 132},
        {"a second of thousandths does not drift", 0, 1000, 1000, 44100, 44100},
        {"a sixtieth at 22.05 kHz", 0, 1, 60, 22050, 367},
        {"one millisecond in, as the demo seeks", 1, 0, 60, 44100, 44},
        {"a day on, a day long, at the largest rates", 86400000, 86400000, 1000, 48000, 8294400000},
    };
    for (const SoundCase& c : cases) {
        EXPECT_EQ(soundFrameAt(c.fromMs, c.k, c.fps, c.rate), c.frame) << c.what;
    }
}

// With k = 0 the result must equal a seek to ms alone, whatever the picture rate: 999 ms at 22050
// Hz is 22027.95, so 22027. Widening ms to 64 bits before the multiply keeps the expected value
// itself exact.
TEST(FrameTimesTest, TheSoundStartsWhereTheDemoSeeks) {
    // The demo's seek to a millisecond lands on ms * rate / 1000, rounded down.
    for (const std::uint32_t ms : {0u, 1u, 999u, 12345u, 77983u}) {
        for (const std::uint32_t fps : {1u, 3u, 60u, 1000u}) {
            for (const int rate : {8000, 22050, 44100, 48000}) {
                EXPECT_EQ(soundFrameAt(ms, 0, fps, rate), std::uint64_t{ms} * rate / 1000)
                    << ms << " ms, " << fps << " fps, " << rate << " Hz";
            }
        }
    }
}

// An absent --to resolves to the music's end, 60000 here. A --from of 59999 still leaves one
// millisecond, while a --from of 60000, or a --to equal to --from, is refused with a sentence in
// error and no range.
TEST(FrameTimesTest, RangeMustLieInsideTheMusic) {
    struct RangeCase {
        std::uint32_t fromMs;
        std::optional<std::uint32_t> toMs;
        std::optional<std::uint32_t> resolvedTo;
        const char* error;
    };
    const std::vector<RangeCase> cases = {
        {0, std::nullopt, 60000, ""},
        {59999, std::nullopt, 60000, ""},
        {1000, 60000, 60000, ""},
        {60000, std::nullopt, std::nullopt, "--from is at or past the end of the music (60.000 s)"},
        {0, 60001, std::nullopt, "--to is past the end of the music (60.000 s)"},
        {5000, 5000, std::nullopt, "--to must be later than --from"},
    };
    for (const RangeCase& c : cases) {
        std::string error;
        const std::optional<CaptureRange> range = resolveRange(c.fromMs, c.toMs, 60000, error);
        ASSERT_EQ(range.has_value(), c.resolvedTo.has_value()) << c.fromMs;
        if (range) {
            EXPECT_EQ(range->fromMs, c.fromMs);
            EXPECT_EQ(range->toMs, *c.resolvedTo);
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

// At most three decimals are read, and more are allowed only when they are zeros: "1.2500" passes
// and "1.0001" fails. Leading zeros, a bare leading or trailing point and any number of digits are
// accepted; signs, exponents, spaces, an empty text and a lone point are refused.
TEST(FrameTimesTest, SecondsAreReadToTheMillisecond) {
    // Past the 24 hours every time reads as one second more, however long.
    const std::vector<std::pair<const char*, std::optional<std::uint32_t>>> cases = {
        {"0", 0u},
        {"12", 12000u},
        {"12.5", 12500u},
        {"0.125", 125u},
        {".5", 500u},
        {"7.", 7000u},
        {"1.2500", 1250u},
        {"86400", 86400000u},
        {"86400.999", 86400999u},
        {"86401", 86401000u},
        {"86401.5", 86401500u},
        {"4294967", 86401000u},
        {"99999999999999999999.25", 86401250u},
        {"000000000000000000012", 12000u},
        {"1.0001", {}},
        {"", {}},
        {".", {}},
        {"-1", {}},
        {"1e3", {}},
        {"1.2.3", {}},
        {" 1", {}},
    };
    for (const auto& [text, ms] : cases) {
        EXPECT_EQ(parseSeconds(text), ms) << '"' << text << '"';
    }
}

// The 30-cell bar fills done × 30 / total cells, rounded down, so 30 of 120 gives 7.5 and shows 7.
// The rate is done over elapsed seconds, and the time left is the remaining frames over that rate:
// 4680 frames at 0.5 fps is 9360 s, written 2:36:00. With no time elapsed, neither rate nor time
// left is shown.
TEST(FrameTimesTest, ProgressLineCountsRateAndTimeLeft) {
    EXPECT_EQ(progressLine(0, 120, 0.0), "[------------------------------] 0/120 frames");
    EXPECT_EQ(progressLine(30, 120, 10.0),
              "[#######-----------------------] 30/120 frames  3.00 fps  0:30 left");
    EXPECT_EQ(progressLine(1, 4681, 2.0),
              "[------------------------------] 1/4681 frames  0.50 fps  2:36:00 left");
    EXPECT_EQ(progressLine(4680, 4680, 100.0),
              "[##############################] 4680/4680 frames  46.80 fps  0:00 left");
}

}  // namespace
