/*
 * Checks readAddressSettings, which reads an address query into a Settings and returns a sentence
 * for a bad value, or nothing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/AddressSettings.h"

namespace {

// The query is decoded, so + becomes a space and %2F a slash. A bare loop sets the flag, and t is
// read in seconds to the millisecond.
TEST(AddressSettingsTest, ReadsWhatTheCommandLineTakesAndWhereToStart) {
    Settings settings;
    EXPECT_EQ(
        readAddressSettings("scale=0.5&fps=20&loop&music=songs%2Fnew+one.mp3&t=25.5", settings),
        std::nullopt);
    EXPECT_EQ(settings.fixedScale, 0.5f);
    EXPECT_EQ(settings.targetFps, 20);
    EXPECT_TRUE(settings.loop);
    EXPECT_EQ(settings.musicPath, "songs/new one.mp3");
    EXPECT_EQ(settings.startMs, 25500u);
}

TEST(AddressSettingsTest, AnEmptyAddressAndOthersPartsChangeNothing) {
    // Unknown names and a bare & are skipped, and scale=auto leaves fixedScale unset, matching the
    // defaults.
    for (const char* query : {"", "&", "utm_source=mail&x", "scale=auto"}) {
        Settings settings;
        EXPECT_EQ(readAddressSettings(query, settings), std::nullopt) << query;
        EXPECT_FALSE(settings.fixedScale) << query;
        EXPECT_EQ(settings.targetFps, 30);
        EXPECT_FALSE(settings.loop);
        EXPECT_EQ(settings.musicPath, Settings::defaultMusic);
        EXPECT_EQ(settings.startMs, 0u);
    }
}

TEST(AddressSettingsTest, ABadValueIsSaidAsTheProgramSaysIt) {
    // Sentences name the setting bare, without --. A bare scale counts as an empty value and is
    // refused, while a bare loop is taken; a bad percent escape is shown as written.
    const std::pair<const char*, const char*> cases[] = {
        {"scale=big", "scale wants auto or a number from 0.1 to 1, not \"big\""},
        {"scale", "scale wants auto or a number from 0.1 to 1, not \"\""},
        {"fps=0", "fps wants a whole number of frames per second from 1 to 240, not \"0\""},
        {"t=-3", "t wants seconds with at most three decimals (milliseconds), not \"-3\""},
        {"t=90000", "t wants at most 86400 seconds (24 hours), not \"90000\""},
        {"music=", "music wants an MP3 file, not \"\""},
        {"loop=1", "loop takes no value, not \"1\""},
        {"fps=20&scale=%zz", "scale wants auto or a number from 0.1 to 1, not \"%zz\""},
    };
    for (const auto& [query, said] : cases) {
        Settings settings;
        EXPECT_EQ(readAddressSettings(query, settings), std::optional<std::string>(said)) << query;
    }
}

}  // namespace
