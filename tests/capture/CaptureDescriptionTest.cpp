/*
 * Tests describeCapture, which writes a capture's options, millisecond span and music fingerprint
 * out as text, and describeDifference, which compares a description from elsewhere with the
 * current one and names the first field that differs, or says the text is in another format. The
 * fixture writes files into a temporary folder to test musicFingerprint, which gives a file's size
 * and CRC-32 or leaves the reason it could not read it in its error argument.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Files.h"
#include "TempFolder.h"
#include "capture/CaptureDescription.h"

namespace {

namespace fs = std::filesystem;

Options tinyOptions() {
    Options options;
    options.width = 64;
    options.height = 36;
    options.fps = 4;
    return options;
}

// A fingerprint in the "N bytes, CRC-32 hex" form that musicFingerprint returns; describeCapture
// takes it as plain text.
const std::string music = "1000 bytes, CRC-32 0badcafe";

TEST(CaptureDescriptionTest, NamesTheFirstThingThatDiffers) {
    const Options options = tinyOptions();
    // The span {1000, 2000} ms shows up in differences as "from 1.000 s" and "to 2.000 s".
    const std::string here = describeCapture(options, {1000, 2000}, music);
    Options wider = options;
    wider.width = 128;
    Options faster = options;
    faster.fps = 30;
    Options supersampled = options;
    supersampled.supersample = 2;
    struct Case {
        const char* what;
        std::string there;
        std::string difference;
    };
    // Each case changes one thing from here, and the expected text puts the other description's
    // value first. The last four change the layout instead of a value: a new first line, unrelated
    // text, a description cut before its music line, and one extra line. All four give the same
    // answer.
    const Case cases[] = {
        {"the same", here, ""},
        {"size", describeCapture(wider, {1000, 2000}, music), "size 128x36 there, 64x36 here"},
        {"fps", describeCapture(faster, {1000, 2000}, music), "fps 30 there, 4 here"},
        {"supersample", describeCapture(supersampled, {1000, 2000}, music),
         "supersample 2 there, 1 here"},
        {"from", describeCapture(options, {0, 2000}, music), "from 0.000 s there, 1.000 s here"},
        {"to", describeCapture(options, {1000, 56000}, music), "to 56.000 s there, 2.000 s here"},
        {"music", describeCapture(options, {1000, 2000}, "9 bytes, CRC-32 00000001"),
         "music 9 bytes, CRC-32 00000001 there, 1000 bytes, CRC-32 0badcafe here"},
        {"another format",
         "format vurntalvek-capture frames 0\n" + here.substr(here.find('\n') + 1),
         "written in another format there"},
        {"not a description", "my notes\n", "written in another format there"},
        {"cut short", here.substr(0, here.find("music")), "written in another format there"},
        {"a line more", here + "shard 1/2\n", "written in another format there"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describeDifference(c.there, here), c.difference) << c.what;
    }
}

class MusicFingerprintTest : public ::testing::Test {
protected:
    std::string file(const char* name, const std::string& bytes) {
        const std::string path = (folder_ / name).string();
        writeFile(path, bytes);
        return path;
    }

    // Declared before folder_ so it is constructed first, because folder_ is initialized from it.
    const TempFolder temp_{"vurntalvek-fingerprint"};
    const fs::path folder_ = temp_.path();
};

TEST_F(MusicFingerprintTest, DependsOnTheBytesOnly) {
    std::string error;
    const auto first = musicFingerprint(file("a.mp3", "ID3 some music"), error);
    const auto moved = musicFingerprint(file("b.mp3", "ID3 some music"), error);
    const auto changed = musicFingerprint(file("c.mp3", "ID3 some musiC"), error);
    // Asserted before the dereferences below.
    ASSERT_TRUE(first && moved && changed) << error;
    EXPECT_EQ(*first, *moved);
    EXPECT_NE(*first, *changed);
    // The CRC-32 of "123456789" is the standard check value.
    EXPECT_EQ(musicFingerprint(file("check", "123456789"), error), "9 bytes, CRC-32 cbf43926");
}

// One error string serves every call; each failure leaves its own reason there: the system's
// message for a missing file, and "not a regular file" for a folder.
TEST_F(MusicFingerprintTest, SaysWhyItCannotRead) {
    std::string error;
    EXPECT_FALSE(musicFingerprint((folder_ / "missing.mp3").string(), error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(musicFingerprint(folder_.string(), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

}  // namespace
