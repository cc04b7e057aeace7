/*
 * Checks how SlLanguage answers a lookup, on small tables built in the tests instead of loaded
 * from files. A stored value may be a comma-separated list of word forms: a lookup with a number
 * picks one form, a lookup without one returns the list whole, and a text case is then applied to
 * what was found. A missing key comes back as it was asked for, with one warning per language and
 * key. ProcessTextCase is static, so its tests need no language object and pass UTF-8 text
 * straight in.
 */
#include "foundation/localization/sl_language.h"

#include <gtest/gtest.h>

#include "tests/foundation/log_capture.h"

namespace {

struct PluralCase {
    int number;
    const char* expected;
};

TEST(SlLanguagePlural, RussianThreeForms) {
    SlLanguage ru("ru");
    ru.SetValue("NPoints", "очков,очко,очка");
    // The forms stand in the order many, one, few, and the last two digits choose: 21 ends in 1
    // and takes "очко", but 111 ends in 11 and takes "очков". The sign does not count, so -22
    // reads as 22. The lowest int has no positive counterpart of its own type, so it cannot simply
    // be negated; it ends in 48 and takes "очков".
    const PluralCase cases[] = {
        {0, "очков"},  {5, "очков"},  {11, "очков"}, {12, "очков"}, {14, "очков"}, {19, "очков"},
        {20, "очков"}, {25, "очков"}, {100, "очков"}, {111, "очков"}, {112, "очков"},
        {1, "очко"},   {21, "очко"},  {101, "очко"}, {-1, "очко"},
        {2, "очка"},   {3, "очка"},   {4, "очка"},   {22, "очка"},  {34, "очка"},  {104, "очка"},
        {-22, "очка"}, {2147483647, "очков"}, {-2147483647 - 1, "очков"},
    };
    for (const auto& c : cases) EXPECT_EQ(ru.GetValue("NPoints", c.number), c.expected) << c.number;
}

TEST(SlLanguagePlural, EnglishTwoFormsKeepTheirQuirks) {
    SlLanguage en("en");
    en.SetValue("NPoints", "points,point");
    // With two forms, 1, 21 and 101 take the second and 11 the first. Numbers such as 2, 4 and 22,
    // which would ask for a third form in Russian, take the first here.
    const PluralCase cases[] = {{1, "point"},   {21, "point"},  {101, "point"}, {0, "points"},
                                {2, "points"},  {4, "points"},  {11, "points"}, {12, "points"},
                                {22, "points"}, {-21, "point"}};
    for (const auto& c : cases) EXPECT_EQ(en.GetValue("NPoints", c.number), c.expected) << c.number;
}

TEST(SlLanguagePlural, OneFormAndEmptyFormsAreKept) {
    SlLanguage en("en");
    en.SetValue("Whole", "meters");
    // Empty pieces count as forms, so this value has three. If the split dropped them, "one" would
    // move to the first place and the number 1 would miss it.
    en.SetValue("Gaps", ",one,");
    for (int n : {0, 1, 2, 5, 21}) EXPECT_EQ(en.GetValue("Whole", n), "meters");
    EXPECT_EQ(en.GetValue("Gaps", 1), "one");
    EXPECT_EQ(en.GetValue("Gaps", 2), "");
    EXPECT_EQ(en.GetValue("Gaps", 5), "");
    // The plain lookup never splits.
    EXPECT_EQ(en.GetValue("Gaps"), ",one,");
}

TEST(SlLanguagePlural, PluralFormTakesTheTextCase) {
    SlLanguage ru("ru");
    ru.SetValue("NTimes", "раз,раз,раза");
    EXPECT_EQ(ru.GetValue("NTimes", 2, SLTextCase::UpperCase), "РАЗА");
}

TEST(SlLanguageLookup, MissingKeyGivesItselfUncasedWithWarning) {
    foundationtest::LogCapture log;
    SlLanguage en("en");
    // The table holds the same word in capitals, so the misses below show that keys are matched
    // with case.
    en.SetValue("SCORE", "SCORE");
    EXPECT_EQ(en.GetValue("score", SLTextCase::UpperCase), "score");
    EXPECT_EQ(en.GetValue("Nope", 3, SLTextCase::UpperCase), "Nope");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Language en doesn't contain key score"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Language en doesn't contain key Nope"), 1);
}

TEST(SlLanguageLookup, EachMissingKeyWarnsOnceHoweverOftenItIsLookedUp) {
    foundationtest::LogCapture log;
    SlLanguage en("en");
    SlLanguage ru("ru");
    for (int frame = 0; frame < 300; ++frame) {
        EXPECT_EQ(en.GetValue("Play"), "Play");
        // The number differs in every pass, yet one warning is expected: the key is remembered,
        // not the key with its number.
        EXPECT_EQ(en.GetValue("NPoints", frame), "NPoints");
        EXPECT_EQ(ru.GetValue("Play"), "Play");
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Language en doesn't contain key Play"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Language en doesn't contain key NPoints"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Language ru doesn't contain key Play"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, ""), 3);
}

TEST(SlLanguageLookup, SetValueReplacesAndRemoveKeyForgets) {
    foundationtest::LogCapture log;
    SlLanguage en("en", "English");
    en.SetValue("A", "1");
    en.SetValue("B", "2");
    en.SetValue("A", "3");
    EXPECT_EQ(en.GetValue("A"), "3");
    // Replacing the value of A leaves it in its first place; it is not moved behind B.
    EXPECT_EQ(en.GetKeys(), (std::vector<std::string>{"A", "B"}));
    en.RemoveKey("A");
    // Removing a key that was not set is harmless and leaves B in place.
    en.RemoveKey("Z");
    EXPECT_EQ(en.GetKeys(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(en.GetValue("A"), "A");
}

struct CaseRow {
    const char* text;
    SLTextCase textCase;
    const char* expected;
};

TEST(SlLanguageTextCase, LatinAndCyrillic) {
    const CaseRow rows[] = {
        {"LEVEL SELECT", SLTextCase::FirstUpCase, "Level select"},
        {"a", SLTextCase::FirstUpCase, "A"},
        {"", SLTextCase::FirstUpCase, ""},
        {"", SLTextCase::UpperCase, ""},
        {"Mixed Case", SLTextCase::Original, "Mixed Case"},
        {"выбор персонажа", SLTextCase::UpperCase, "ВЫБОР ПЕРСОНАЖА"},
        {"ВЫБОР ПЕРСОНАЖА", SLTextCase::LowerCase, "выбор персонажа"},
        {"ЛУЧШИЙ СЧЁТ", SLTextCase::FirstUpCase, "Лучший счёт"},
        {"ё", SLTextCase::FirstUpCase, "Ё"},
        {"ёлка", SLTextCase::UpperCase, "ЁЛКА"},
        {"Cломай", SLTextCase::UpperCase, "CЛОМАЙ"},  // Latin C first
        {"café déjà", SLTextCase::UpperCase, "CAFÉ DÉJÀ"},
        {"ÀÉÎÕÜ", SLTextCase::LowerCase, "àéîõü"},
        {"<color=#CCAA00>{0}</color>", SLTextCase::UpperCase, "<COLOR=#CCAA00>{0}</COLOR>"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SlLanguage::ProcessTextCase(row.text, row.textCase), row.expected) << row.text;
}

TEST(SlLanguageTextCase, UnknownCaseValueLeavesTextAlone) {
    EXPECT_EQ(SlLanguage::ProcessTextCase("AbC", static_cast<SLTextCase>(42)), "AbC");
}

TEST(SlLanguageTextCase, BrokenUtf8DoesNotCrash) {
    // Three kinds of damage in one string: a two-byte lead followed by a plain letter, a byte that
    // UTF-8 does not use, and a lead byte cut off by the end of the text.
    const std::string broken = "\xD0\x41\xFF\xC3";
    EXPECT_FALSE(SlLanguage::ProcessTextCase(broken, SLTextCase::FirstUpCase).empty());
    EXPECT_FALSE(SlLanguage::ProcessTextCase(broken, SLTextCase::UpperCase).empty());
}

}  // namespace
