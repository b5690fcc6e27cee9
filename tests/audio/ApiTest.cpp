/*
 * Exercises the flat audio calls end to end, with a fresh system for each fixture test on SDL's
 * dummy driver. Bad files are handed to createSound in a forked child that answers over a pipe, so
 * a call that blocks is killed at a deadline instead of hanging the run. Playback tests poll the
 * channel's heard frames with waitUntil and short sleeps, because the driver's thread consumes
 * audio in real time. Handles a test releases itself are set to null, so TearDown's release calls
 * get null, which the null-handle test shows is harmless.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HeardOf.h"
#include "RandomBytes.h"
#include "SoundFiles.h"
#include "WaitUntil.h"
#include "platform/Audio.h"
#include "platform/audio/Channel.h"

// The flat calls in the order the driver makes them, on SDL's real dummy
// driver, whose thread consumes the music in real time.
namespace audio_test {
namespace {

using namespace std::chrono_literals;

class AudioApi : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before createSystem so SDL picks the dummy driver. The final 1 overwrites any
        // value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        system = audio::createSystem();
        audio::init(system, 1);
    }

    void TearDown() override {
        audio::release(sound);
        audio::release(system);
    }

    // Keeps the sound in the member so TearDown frees it. A failed load only adds a nonfatal
    // failure with the error, and play then gets a null sound and returns null. A second call
    // overwrites the member, so a test that plays twice keeps the earlier sound and releases it
    // itself.
    audio::Channel* playFile(const std::string& path) {
        std::string error;
        sound = audio::createSound(system, path.c_str(), error);
        EXPECT_NE(sound, nullptr) << error;
        return audio::play(system, sound);
    }

    audio::System* system = nullptr;
    audio::Sound* sound = nullptr;
};

// Every call must accept null handles and leave its outputs alone. The sentinels 1234 and 7 show
// that nothing was written, while createSound still fills in an error.
TEST(AudioNullHandles, EveryCallIsHarmless) {
    std::string error;
    EXPECT_EQ(audio::createSound(nullptr, soundFiles().twoSeconds.c_str(), error), nullptr);
    EXPECT_FALSE(error.empty());
    audio::init(nullptr, 1);
    std::uint32_t ms = 1234;
    audio::getLengthMs(nullptr, &ms);
    EXPECT_EQ(ms, 1234u);
    EXPECT_EQ(audio::play(nullptr, nullptr), nullptr);
    audio::setPaused(nullptr, true);
    audio::setPositionMs(nullptr, 100);
    audio::Heard heard{7, 44100, false};
    EXPECT_FALSE(audio::getHeard(nullptr, &heard));
    EXPECT_EQ(heard.frames, 7u);
    audio::stop(nullptr);
    // The casts pick between the two release overloads, which a bare nullptr could not.
    audio::release(static_cast<audio::Sound*>(nullptr));
    audio::release(static_cast<audio::System*>(nullptr));
}

TEST_F(AudioApi, PlayWithoutASoundGivesNoChannel) {
    EXPECT_EQ(audio::play(system, nullptr), nullptr);
}

TEST_F(AudioApi, LoadsTheMusicWithItsExactLength) {
    std::string error;
    sound = audio::createSound(system, soundFiles().threeSeconds.c_str(), error);
    ASSERT_NE(sound, nullptr) << error;
    EXPECT_TRUE(error.empty());
    std::uint32_t ms = 0;
    audio::getLengthMs(sound, &ms);
    // The three-second file must report exactly 3000, not a rounded or estimated length.
    EXPECT_EQ(ms, 3000u);
}

// name titles the test and is all PrintTo shows. make builds the bad path inside a temp folder.
// error is the exact refusal text expected.
struct BadFile {
    const char* name;
    std::string (*make)(const TempFolder& dir);
    const char* error;
};

// Every written case uses the same name, music.mp3, so the refusal must come from what the file
// holds.
std::string writeBytes(const TempFolder& dir, const std::string& bytes) {
    const std::string path = dir.file("music.mp3");
    writeFile(path, bytes);
    return path;
}

// Lets gtest print a failing parameter by its name alone, instead of the struct's raw bytes.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

// What createSound says about `path`, asked in a child process so that a call
// that blocks fails the test after `deadline` instead of hanging it.
struct Answer {
    // false when the deadline passed or poll failed. refused and error are then false and empty.
    bool returned;
    bool refused;
    std::string error;
};

// With `asNobody`, a child started as root gives up its rights first, so that
// a file's mode counts.
Answer askCreateSound(const std::string& path, std::chrono::milliseconds deadline,
                      bool asNobody = false) {
    // The child writes its answer into fds[1] and the parent reads fds[0].
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        constexpr uid_t nobody = 65534;
        // Only when root: setgid goes first because, once setuid drops root, the group can no
        // longer be changed. A child that fails here writes nothing. The parent then reads an
        // empty answer: returned, not refused, with an empty error.
        if (asNobody && geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            _exit(1);
        }
        // The child makes its own system. _exit then ends it without running atexit handlers or
        // gtest teardown copied from the parent.
        audio::System* system = audio::createSystem();
        std::string error;
        const bool refused = audio::createSound(system, path.c_str(), error) == nullptr;
        // For example "refused:no such file". The parent splits at the first colon, so colons
        // inside the error survive.
        const std::string answer = (refused ? "refused:" : "opened:") + error;
        const ssize_t written = write(fds[1], answer.data(), answer.size());
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    // Closing the parent's copy of the write end lets read return 0 once the child is gone.
    // Otherwise the loop would only end at the deadline.
    close(fds[1]);
    std::string answer;
    pollfd readable{fds[0], POLLIN, 0};
    // One deadline on the steady clock. Each poll waits only for what is left, so several partial
    // reads share a single budget of, say, 10 s.
    const auto until = std::chrono::steady_clock::now() + deadline;
    char buffer[256];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        // Checking left first keeps a zero or negative timeout from reaching poll, where a
        // negative one would wait forever. On a timeout the child is killed and reaped so no
        // zombie remains.
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            close(fds[0]);
            return {false, false, {}};
        }
        // At most 256 bytes per read. 0 means the child closed its end and a negative value is an
        // error; both end the loop.
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    waitpid(child, nullptr, 0);
    // rfind with start 0 tests only whether the answer begins with the prefix.
    const bool refused = answer.rfind("refused:", 0) == 0;
    // On an empty answer, find returns npos, npos + 1 wraps to 0, and the whole empty answer
    // becomes the error.
    return {true, refused, answer.substr(answer.find(':') + 1)};
}

class UnplayableFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnplayableFile, IsRefusedAtOnceWithAShortReason) {
    const TempFolder dir("vurntalvek-audio");
    const std::string path = GetParam().make(dir);
    // Ten seconds is the deadline. A blocked call, such as opening the pipe or decoding /dev/zero,
    // fails here instead of hanging the suite.
    const Answer answer = askCreateSound(path, std::chrono::seconds(10));
    ASSERT_TRUE(answer.returned) << "createSound blocked on " << path;
    EXPECT_TRUE(answer.refused);
    EXPECT_EQ(answer.error, GetParam().error);
}

// Nothing ever opens the write end, so a blocking open of this path never returns.
std::string makeFifo(const TempFolder& dir) {
    const std::string path = dir.file("music.mp3");
    if (mkfifo(path.c_str(), 0644) != 0) {
        throw std::runtime_error("cannot make a named pipe at " + path);
    }
    return path;
}

// Binding a Unix socket leaves a socket entry on disk. Closing the descriptor keeps that entry,
// which is all the test needs.
std::string makeSocket(const TempFolder& dir) {
    const std::string path = dir.file("music.mp3");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed and the path must be strictly shorter than sun_path. The byte left
    // after copy is the terminating NUL, which copy itself does not write.
    if (path.size() >= sizeof address.sun_path) {
        throw std::runtime_error("socket path too long: " + path);
    }
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        close(fd);
    }
    if (!bound) {
        throw std::runtime_error("cannot make a socket at " + path);
    }
    return path;
}

// The last lambda names each case after its name field, e.g. Files/UnplayableFile.NamedPipe.
INSTANTIATE_TEST_SUITE_P(
    Files, UnplayableFile,
    ::testing::Values(
        BadFile{"Missing", [](const TempFolder& dir) { return dir.file("absent.mp3"); },
                "no such file"},
        BadFile{"InAMissingFolder",
                [](const TempFolder& dir) { return dir.file("absent/music.mp3"); }, "no such file"},
        BadFile{"Folder", [](const TempFolder& dir) { return dir.path().string(); },
                "is a directory"},
        BadFile{"Empty", [](const TempFolder& dir) { return writeBytes(dir, ""); }, "empty file"},
        BadFile{"Text",
                [](const TempFolder& dir) {
                    return writeBytes(dir, "this is a shopping list, not music\n");
                },
                "not an MP3 file"},
        BadFile{"RandomBytes",
                [](const TempFolder& dir) { return writeBytes(dir, randomBytes(256 * 1024, 42)); },
                "not an MP3 file"},
        // A few stray bytes are not music either, tag or no tag.
        BadFile{"OnlyTheFirstBytesOfAnMp3",
                [](const TempFolder& dir) {
                    return writeBytes(dir, readFile(soundFiles().twoSeconds).substr(0, 100));
                },
                "not an MP3 file"},
        // Opening a pipe without O_NONBLOCK waits for a writer that never comes.
        BadFile{"NamedPipe", makeFifo, "not a regular file (a named pipe)"},
        BadFile{"LinkToANamedPipe",
                [](const TempFolder& dir) {
                    // The expected reason is the pipe's, so createSound has to judge the file the
                    // link points to, not the link itself.
                    const std::string link = dir.file("link.mp3");
                    if (symlink(makeFifo(dir).c_str(), link.c_str()) != 0) {
                        throw std::runtime_error("cannot make a link at " + link);
                    }
                    return link;
                },
                "not a regular file (a named pipe)"},
        // Endless zeros: a decoder would search them for music forever.
        BadFile{"Device", [](const TempFolder&) { return std::string("/dev/zero"); },
                "not a regular file (a device)"},
        BadFile{"Socket", makeSocket, "not a regular file (a socket)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same file must first open with mode 0644. A later refusal then comes from mode 0 alone, not
// from the folder or the content.
TEST(UnreadableFile, IsRefusedAsPermissionDenied) {
    const TempFolder dir("vurntalvek-audio");
    // Only the file's own mode keeps it from a reader who is not root.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string path = dir.file("locked.mp3");
    writeFile(path, readFile(soundFiles().twoSeconds));
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    // true asks the child to drop to nobody. Otherwise a root run could read a file of any mode.
    const Answer readable = askCreateSound(path, std::chrono::seconds(10), true);
    ASSERT_TRUE(readable.returned);
    ASSERT_FALSE(readable.refused) << readable.error;

    // Mode 0 denies reading to every user but root.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    const Answer locked = askCreateSound(path, std::chrono::seconds(10), true);
    ASSERT_TRUE(locked.returned);
    EXPECT_TRUE(locked.refused);
    EXPECT_EQ(locked.error, "permission denied");
}

TEST_F(AudioApi, PlaysFromTheBeginningInRealTime) {
    audio::Channel* channel = playFile(soundFiles().threeSeconds);
    ASSERT_NE(channel, nullptr);
    const std::optional<audio::Heard> heard = heardOf(channel);
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(heard->rate, 44100u);
    // 44100 / 2 = 22050 frames, so less than half a second has been heard when first asked.
    EXPECT_LT(heard->frames, 44100u / 2);
    // Unpaused: it moves on by itself.
    EXPECT_TRUE(waitUntil(2s, [&] { return framesHeard(channel) > 0u; }));
}

TEST_F(AudioApi, PauseHoldsThePositionUntilResumed) {
    audio::Channel* channel = playFile(soundFiles().threeSeconds);
    // An empty optional compares below any value, so a channel that has nothing to report never
    // satisfies > 0.
    ASSERT_TRUE(waitUntil(2s, [&] { return framesHeard(channel) > 0u; }));
    audio::setPaused(channel, true);
    // What the output took before the pause is heard out first.
    std::this_thread::sleep_for(100ms);
    // Two reads 100 ms apart must match once the pause has taken hold.
    const std::optional<std::uint64_t> held = framesHeard(channel);
    ASSERT_TRUE(held.has_value());
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(framesHeard(channel), held);
    // Still paused, not stopped: the channel still plays the music.
    EXPECT_EQ(rateHeard(channel), 44100u);

    audio::setPaused(channel, false);
    EXPECT_TRUE(waitUntil(2s, [&] { return framesHeard(channel) > held; }));
}

TEST_F(AudioApi, SeekOnAPausedChannelLandsExactlyAndStaysPaused) {
    audio::Channel* channel = playFile(soundFiles().threeSeconds);
    audio::setPaused(channel, true);
    audio::setPositionMs(channel, 1777);
    // 1777 × 44100 / 1000 = 78365.7, which integer division truncates to 78365. The value must
    // hold at once, after 60 ms and after 160 ms.
    EXPECT_EQ(framesHeard(channel), 1777u * 44100u / 1000u);
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(framesHeard(channel), 1777u * 44100u / 1000u);
    // Still paused: long after the seek, nothing more is heard.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(framesHeard(channel), 1777u * 44100u / 1000u);
}

TEST_F(AudioApi, PlaysToTheEndThenHoldsThereWithoutLooping) {
    audio::Channel* channel = playFile(soundFiles().twoSeconds);
    // 50 ms before the end of a 2 s file, so 88200 − 85995 = 2205 frames are left to hear.
    audio::setPositionMs(channel, 1950);
    EXPECT_TRUE(waitUntil(2s, [&] { return framesHeard(channel) == 2u * 44100u; }));
    std::this_thread::sleep_for(100ms);
    // Still 88200 after 100 ms: the channel stays at the end and does not wrap to the start.
    EXPECT_EQ(framesHeard(channel), 2u * 44100u);

    // A seek back from the end makes the channel play again, so fewer than 88200 frames are heard.
    audio::setPositionMs(channel, 0);
    ASSERT_TRUE(framesHeard(channel).has_value());
    EXPECT_LT(*framesHeard(channel), 2u * 44100u);
}

// Under AddressSanitizer a channel still reading the freed decoder on SDL's
// thread shows up as a use after free while the test sleeps.
TEST_F(AudioApi, ReleasingThePlayingSoundStopsTheChannelFirst) {
    audio::Channel* channel = playFile(soundFiles().threeSeconds);
    ASSERT_TRUE(waitUntil(2s, [&] { return framesHeard(channel) > 0u; }));
    audio::release(sound);
    // Cleared so TearDown does not release the freed sound a second time.
    sound = nullptr;
    // Stopped: nothing plays, so nothing is heard.
    EXPECT_FALSE(heardOf(channel).has_value());
    EXPECT_EQ(framesHeard(channel), std::nullopt);
    // Gives SDL's thread time to touch the decoder if the channel still held it.
    std::this_thread::sleep_for(100ms);
    audio::setPaused(channel, true);
    audio::setPositionMs(channel, 500);
    EXPECT_EQ(framesHeard(channel), std::nullopt);
}

TEST_F(AudioApi, PlayingAgainRestartsTheOneChannelWithTheNewSound) {
    audio::Channel* first = playFile(soundFiles().threeSeconds);
    audio::setPositionMs(first, 2500);
    audio::setPaused(first, true);
    // Kept because the next playFile overwrites the member.
    audio::Sound* firstSound = sound;

    audio::Channel* second = playFile(soundFiles().twoSeconds);
    EXPECT_EQ(second, first);
    ASSERT_TRUE(framesHeard(second).has_value());
    // Under 44100 frames: the second play starts from the beginning, not from the first sound's
    // 2500 ms.
    EXPECT_LT(*framesHeard(second), 44100u);
    // Unpaused: it moves on by itself.
    EXPECT_TRUE(waitUntil(2s, [&] { return framesHeard(second) > 0u; }));

    // Freeing the sound no longer played leaves the channel playing.
    audio::release(firstSound);
    const std::optional<std::uint64_t> before = framesHeard(second);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(rateHeard(second), 44100u);
    EXPECT_TRUE(waitUntil(2s, [&] { return framesHeard(second) > before; }));
}

// The device is opened in each file's own format, so it must be reopened
// when the next sound differs, with the channel never feeding it the wrong one.
TEST_F(AudioApi, PlayingASoundOfAnotherFormatReopensTheDevice) {
    const TempFolder dir("vurntalvek-audio");
    // A 22050 Hz mono copy of the music, made in the temp folder.
    const std::string mono = convertWithSox(dir, 22050, 1);
    audio::Channel* channel = playFile(mono);
    EXPECT_EQ(rateHeard(channel), 22050u);
    EXPECT_TRUE(waitUntil(2s, [&] { return framesHeard(channel) > 0u; }));

    audio::Sound* monoSound = sound;
    // One channel per system: the same pointer comes back for the new sound.
    EXPECT_EQ(playFile(soundFiles().threeSeconds), channel);
    audio::release(monoSound);
    // The rate follows the new sound, even after the mono sound it replaced is freed.
    EXPECT_EQ(rateHeard(channel), 44100u);
    EXPECT_TRUE(waitUntil(2s, [&] { return framesHeard(channel) > 0u; }));
}

TEST_F(AudioApi, StoppedChannelIgnoresPauseAndSeekAndCanPlayAgain) {
    audio::Channel* channel = playFile(soundFiles().threeSeconds);
    audio::stop(channel);
    audio::setPaused(channel, true);
    audio::setPositionMs(channel, 1000);
    // Stopped: nothing plays, paused or not.
    EXPECT_FALSE(heardOf(channel).has_value());
    EXPECT_EQ(framesHeard(channel), std::nullopt);

    // Playing again, unpaused, it moves on from the beginning.
    EXPECT_EQ(audio::play(system, sound), channel);
    EXPECT_TRUE(waitUntil(2s, [&] { return framesHeard(channel) > 0u; }));
}

TEST_F(AudioApi, SoundMayOutliveItsSystem) {
    playFile(soundFiles().twoSeconds);
    audio::release(system);
    // Cleared so TearDown skips the system it already released.
    system = nullptr;
    std::uint32_t ms = 0;
    audio::getLengthMs(sound, &ms);
    // The sound still reports its length after its system is gone.
    EXPECT_EQ(ms, 2000u);
}

}  // namespace
}  // namespace audio_test
