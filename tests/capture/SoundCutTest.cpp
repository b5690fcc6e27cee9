/*
 * Checks cutSound, which gives a file holding the music's sound for a run of captured picture
 * frames, along with its rate and channel count. Each cut is compared with what a Decoder plays
 * after seeking to the first sound frame that soundFrameAt gives. Past the music's end the cut
 * must hold zeros. Other tests check giving up through the callback, the error sentences, and that
 * the cut leaves no name in TMPDIR.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "capture/FrameTimes.h"
#include "capture/SoundCut.h"
#include "platform/audio/Decoder.h"

namespace {

// The music's path comes from a compile definition.
const std::string music = VURNTALVEK_CAPTURE_MUSIC;

// Passed as cutSound's question of whether to give up, so it never does.
bool never() {
    return false;
}

// Everything from the descriptor's place on.
std::vector<std::int16_t> readRest(int fd) {
    std::string bytes;
    char buffer[1 << 16];
    ssize_t got = 0;
    // Reads until end of file or an error. The bytes are then taken as 16-bit samples in native
    // order, and a trailing odd byte is dropped after the check below.
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_EQ(bytes.size() % sizeof(std::int16_t), 0u);
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::copy(bytes.begin(), bytes.begin() + samples.size() * 2,
              reinterpret_cast<char*>(samples.data()));
    return samples;
}

// The music's frames [first, first + count) as the demo plays them after a
// seek to `first`; fewer at its end.
std::vector<std::int16_t> played(std::uint64_t first, std::size_t count) {
    std::string error;
    const auto decoder = audio::Decoder::open(music.c_str(), error);
    EXPECT_TRUE(decoder) << error;
    // The buffer holds count frames of every channel. read returns the frames it got and the
    // vector is cut to that many, so near the end it is shorter than asked.
    std::vector<std::int16_t> samples(count * static_cast<std::size_t>(decoder->channels()));
    decoder->seek(first);
    samples.resize(decoder->read(samples.data(), count) *
                   static_cast<std::size_t>(decoder->channels()));
    return samples;
}

// Sets TMPDIR while it lives, and puts the earlier value back.
class TemporaryFolderSetting {
public:
    // setenv and unsetenv change the whole process's environment, so the earlier value, or its
    // absence, is kept for the destructor.
    explicit TemporaryFolderSetting(const std::string& folder) {
        if (const char* value = std::getenv("TMPDIR")) {
            earlier_ = value;
        }
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderSetting() {
        if (earlier_) {
            setenv("TMPDIR", earlier_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    // Copying is deleted so the environment is restored only once.
    TemporaryFolderSetting(const TemporaryFolderSetting&) = delete;
    TemporaryFolderSetting& operator=(const TemporaryFolderSetting&) = delete;

private:
    std::optional<std::string> earlier_;
};

TEST(SoundCutTest, TheCutIsThePlayedSoundOfExactlyTheCapturedFrames) {
    struct CutCase {
        std::uint32_t fromMs;
        std::uint64_t frames;
        std::uint32_t fps;
    };
    // Whole and broken sound frames per picture frame, and a start inside a second.
    const std::vector<CutCase> cases = {{9000, 20, 10}, {1234, 7, 3}, {20000, 25, 1000}};
    // At 44100 Hz, 10 fps gives 4410 sound frames per picture frame, 3 fps gives 14700 and 1000
    // fps gives 44.1. A 1234 ms start lands on sound frame 54419.
    for (const CutCase& c : cases) {
        std::string error;
        const SoundCut cut = cutSound(music, c.fromMs, c.frames, c.fps, never, error);
        ASSERT_TRUE(cut.file) << error;
        EXPECT_EQ(cut.rate, 44100);
        EXPECT_EQ(cut.channels, 2);
        const std::uint64_t first = soundFrameAt(c.fromMs, 0, c.fps, cut.rate);
        const std::uint64_t end = soundFrameAt(c.fromMs, c.frames, c.fps, cut.rate);
        const std::vector<std::int16_t> expected = played(first, end - first);
        // The sound has two channels, so the played vector holds twice the frame count unless the
        // music ran out.
        ASSERT_EQ(expected.size(), (end - first) * 2) << "the music is too short for the case";
        EXPECT_TRUE(readRest(cut.file->fd()) == expected)
            << "from " << c.fromMs << " ms, " << c.frames << " frames at " << c.fps << " fps";
    }
}

TEST(SoundCutTest, PastTheMusicsEndIsSilence) {
    std::string error;
    const auto decoder = audio::Decoder::open(music.c_str(), error);
    ASSERT_TRUE(decoder) << error;
    // Half a second from 100 ms before the end.
    const std::uint32_t fromMs = decoder->lengthMs() - 100;
    const SoundCut cut = cutSound(music, fromMs, 10, 20, never, error);
    ASSERT_TRUE(cut.file) << error;
    const std::uint64_t first = soundFrameAt(fromMs, 0, 20, cut.rate);
    const std::uint64_t end = soundFrameAt(fromMs, 10, 20, cut.rate);
    std::vector<std::int16_t> expected = played(first, end - first);
    // The played sound must end inside the cut, not before it starts; the rest of the expected
    // samples are zeros.
    ASSERT_LT(expected.size(), (end - first) * 2);
    ASSERT_GT(expected.size(), 0u);
    expected.resize((end - first) * 2, 0);
    EXPECT_TRUE(readRest(cut.file->fd()) == expected);
}

TEST(SoundCutTest, GivesUpWhenAskedWithoutASentence) {
    int asked = 0;
    std::string error;
    // The callback answers yes on its third call. The cut must stop there with no file, and error
    // stays empty.
    const SoundCut cut = cutSound(
        music, 0, 50, 1, [&] { return ++asked == 3; }, error);
    EXPECT_FALSE(cut.file);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(error, "");
}

TEST(SoundCutTest, SaysWhatKeepsItFromBeingMade) {
    const TempFolder scratch("vurntalvek-sound-cut-");
    const std::string missing = scratch.file("missing");
    struct FailureCase {
        std::string music;
        std::string temporaryFolder;
        std::string error;
    };
    const std::vector<FailureCase> cases = {
        {missing, scratch.path().string(),
         "cannot play \"" + missing + "\": no such file; name a readable MP3 file with --music"},
        {music, missing,
         "cannot keep the sound for ffmpeg in \"" + missing +
             "\": No such file or directory; set TMPDIR to a folder you can write to"}};
    for (const FailureCase& c : cases) {
        // TMPDIR is set for each case and restored when setting goes out of scope at the end of
        // the iteration.
        const TemporaryFolderSetting setting(c.temporaryFolder);
        std::string error;
        EXPECT_FALSE(cutSound(c.music, 0, 4, 4, never, error).file);
        EXPECT_EQ(error, c.error);
    }
}

TEST(SoundCutTest, LeavesNothingInTheTemporaryFolder) {
    const TempFolder scratch("vurntalvek-sound-cut-");
    const TemporaryFolderSetting setting(scratch.path().string());
    std::string error;
    const SoundCut cut = cutSound(music, 0, 4, 4, never, error);
    ASSERT_TRUE(cut.file) << error;
    // The cut's file is still open through cut, yet the folder is empty, so the file has no name
    // there.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path()));
}

}  // namespace
