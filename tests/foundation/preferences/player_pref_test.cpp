/*
 * Checks typed preference entries that are stored either plainly or with both key and value
 * scrambled. The scrambler is tested first on its own, then the int, bool, float, string and color
 * wrappers are read and written over the shared Preferences store. The tests often look at that
 * store directly, to pin the exact text or number a wrapper leaves there. The last test carries a
 * group of entries through a save to file and back.
 */
#include <gtest/gtest.h>

#include "engine/base/preferences.h"
#include "foundation/preferences/device_data.h"
#include "foundation/preferences/player_pref_bool.h"
#include "foundation/preferences/player_pref_color.h"
#include "foundation/preferences/player_pref_float.h"
#include "foundation/preferences/player_pref_int.h"
#include "foundation/preferences/player_pref_string.h"
#include "foundation/text/base64.h"
#include "tests/foundation/data_folder_fixture.h"
#include "tests/foundation/log_capture.h"

namespace {

using engine::Preferences;

class PlayerPrefTest : public foundationtest::DataFolderTest {};

// These fixed results pin the stored form. Keys are scrambled too, so a change in the scheme would
// leave existing entries unfound as well as unreadable.
TEST_F(PlayerPrefTest, ScramblingExamples) {
    EXPECT_EQ(PlayerPrefScrambler::Encrypt("abc"), "akpXWQ==");
    EXPECT_EQ(PlayerPrefScrambler::Encrypt("Coins"), "PU1uYnA5MlE=");
    EXPECT_EQ(PlayerPrefScrambler::Decrypt("akpXWQ=="), "abc");
    // Reversal works on the inner Base64 text, not on the characters themselves, so multi-byte
    // letters survive.
    EXPECT_EQ(PlayerPrefScrambler::Decrypt(PlayerPrefScrambler::Encrypt("Кирпичная Стена")), "Кирпичная Стена");
    EXPECT_EQ(PlayerPrefScrambler::Decrypt(PlayerPrefScrambler::Encrypt("")), "");
}

TEST_F(PlayerPrefTest, DamagedScrambledTextIsRefused) {
    // Not Base64; Base64 of bytes that are not Base64 when reversed; inner bytes not UTF-8.
    EXPECT_FALSE(PlayerPrefScrambler::Decrypt("***").has_value());
    // This decodes to "abc", which reversed gives "cba": three characters, not a whole Base64
    // group of four, so the inner decoding fails.
    EXPECT_FALSE(PlayerPrefScrambler::Decrypt("YWJj").has_value());
    std::string inner = "/w==";  // Base64 of the byte 0xFF
    // Reversing and encoding by hand gives text that passes both Base64 layers, which leaves the
    // UTF-8 check as the one that must refuse it.
    std::string reversed(inner.rbegin(), inner.rend());
    EXPECT_FALSE(PlayerPrefScrambler::Decrypt(Base64::Encode(reversed)).has_value());
}

// The trailing true selects the scrambled form; without it the entry is plain. Both forms fall
// back to the given default.
TEST_F(PlayerPrefTest, MissingEntriesReadAsDefaults) {
    EXPECT_EQ(PlayerPrefInt("Coins", 100, true).Value(), 100);
    EXPECT_EQ(PlayerPrefInt("Coins", 100).Value(), 100);
    EXPECT_TRUE(PlayerPrefBool("Sound", true).Value());
    EXPECT_FALSE(PlayerPrefBool("X HasBought", false, true).Value());
    EXPECT_EQ(PlayerPrefFloat("GoalValue", 1.5f, true).Value(), 1.5f);
    EXPECT_EQ(PlayerPrefString("Name", "none", true).Value(), "none");
    EXPECT_EQ(PlayerPrefColor("Tint", engine::Color{1, 0.5f, 0, 1}).Value().g, 0.5f);
}

TEST_F(PlayerPrefTest, PlainBoolIsTrueOnlyForExactlyOne) {
    // The default is true, yet 2 reads as false: an entry that is present but not 1 counts as
    // false, not as missing.
    Preferences::SetInt("Flag", 2);
    EXPECT_FALSE(PlayerPrefBool("Flag", true).Value());
    Preferences::SetInt("Flag", 1);
    EXPECT_TRUE(PlayerPrefBool("Flag", false).Value());
    PlayerPrefBool flag("Flag", true);
    flag.SetValue(false);
    // The fallback 9 tells a stored 0 from an absent entry.
    EXPECT_EQ(Preferences::GetInt("Flag", 9), 0);
}

TEST_F(PlayerPrefTest, ScrambledValuesAreStoredAsScrambledText) {
    PlayerPrefFloat value("GoalValue", 0.0f, true);
    value.SetValue(0.25f);
    const std::string key = PlayerPrefScrambler::Encrypt("GoalValue");
    EXPECT_EQ(Preferences::GetString(key), PlayerPrefScrambler::Encrypt("0.25"));
    EXPECT_EQ(value.Value(), 0.25f);

    PlayerPrefInt coins("Coins", 100, true);
    coins.SetValue(-42);
    // The literal is the scrambled form of "Coins" from the first test, so this also pins the key
    // under which the value is kept.
    EXPECT_EQ(Preferences::GetString("PU1uYnA5MlE="), PlayerPrefScrambler::Encrypt("-42"));
    EXPECT_EQ(coins.Value(), -42);

    PlayerPrefBool bought("Bike HasBought", false, true);
    bought.SetValue(true);
    // A scrambled bool is written as the word "True", whereas the plain form stores 1 or 0.
    EXPECT_EQ(PlayerPrefScrambler::Decrypt(Preferences::GetString(PlayerPrefScrambler::Encrypt("Bike HasBought"))),
              "True");
    EXPECT_TRUE(bought.Value());
}

// The defaults are the opposite of the expected results, so falling back to them would fail.
// Blanks around the word are accepted too.
TEST_F(PlayerPrefTest, ScrambledBoolReadsEitherWordInAnyCase) {
    const std::string key = PlayerPrefScrambler::Encrypt("Flag");
    for (const char* text : {"true", " TRUE ", "True"}) {
        Preferences::SetString(key, PlayerPrefScrambler::Encrypt(text));
        EXPECT_TRUE(PlayerPrefBool("Flag", false, true).Value()) << text;
    }
    Preferences::SetString(key, PlayerPrefScrambler::Encrypt("fAlSe"));
    EXPECT_FALSE(PlayerPrefBool("Flag", true, true).Value());
}

TEST_F(PlayerPrefTest, DamagedEntryReadsAsDefaultWithWarning) {
    foundationtest::LogCapture log;
    // Three kinds of damage follow: text that does not unscramble, text that unscrambles but is
    // not a whole number, and a color with two numbers instead of four. They give the default and
    // one warning apiece, hence the count of 3.
    Preferences::SetString(PlayerPrefScrambler::Encrypt("Coins"), "not scrambled");
    EXPECT_EQ(PlayerPrefInt("Coins", 100, true).Value(), 100);
    Preferences::SetString(PlayerPrefScrambler::Encrypt("Coins"), PlayerPrefScrambler::Encrypt("12abc"));
    EXPECT_EQ(PlayerPrefInt("Coins", 100, true).Value(), 100);
    Preferences::SetString("Tint", "1 0.5");
    EXPECT_EQ(PlayerPrefColor("Tint", engine::Color{0, 0, 0, 1}).Value().a, 1.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "holds a damaged value"), 3);
}

// One name yields two separate keys, so writing or clearing the scrambled entry leaves the plain
// one alone.
TEST_F(PlayerPrefTest, IsExistLooksAtTheKeyOfItsOwnForm) {
    Preferences::SetInt("Coins", 5);
    PlayerPrefInt scrambled("Coins", 100, true);
    PlayerPrefInt plain("Coins", 100);
    EXPECT_FALSE(scrambled.IsExist());
    EXPECT_TRUE(plain.IsExist());
    scrambled.SetValue(7);
    EXPECT_TRUE(scrambled.IsExist());
    scrambled.Clear();
    EXPECT_FALSE(scrambled.IsExist());
    EXPECT_TRUE(plain.IsExist());
}

// The text is red, green, blue and alpha, parted by single spaces, with a point as the decimal
// sign. The default is all zeros, so the values read back must come from the store.
TEST_F(PlayerPrefTest, ColorTextIsInvariant) {
    PlayerPrefColor tint("Tint", engine::Color{0, 0, 0, 0});
    tint.SetValue(engine::Color{1, 0.5f, 0.25f, 1});
    EXPECT_EQ(Preferences::GetString("Tint"), "1 0.5 0.25 1");
    const engine::Color back = tint.Value();
    EXPECT_EQ(back.r, 1.0f);
    EXPECT_EQ(back.b, 0.25f);
}

TEST_F(PlayerPrefTest, FreshDeviceAndSaveAll) {
    DeviceData device;
    EXPECT_TRUE(device.Sound.Value());
    EXPECT_TRUE(device.SlowMo.Value());
    EXPECT_EQ(device.BackGroundColor.Value(), 0);
    EXPECT_EQ(device.GroundColor.Value(), 0);
    EXPECT_EQ(device.ParallaxElement.Value(), 0);
    device.Sound.SetValue(false);
    device.GroundColor.SetValue(4);
    // SaveAll must come before Reset, which drops the values held in memory; without the save the
    // new objects would read defaults.
    EXPECT_TRUE(device.SaveAll());
    Preferences::Reset();  // read back from the file
    DeviceData again;
    EXPECT_FALSE(again.Sound.Value());
    EXPECT_EQ(again.GroundColor.Value(), 4);
    EXPECT_EQ(Preferences::GetInt("Sound", 9), 0);
}

}  // namespace
