/*
 * Runs the static Sl registry against the real language tables and live engine objects. Sl holds
 * the languages, the current one among them, and a list of registered items; ChangeLanguage
 * switches the current language, re-sets the items and raises LanguageChanged. SlText is such an
 * item: it keeps a key, looks it up and writes the text, and if asked the font, to a label. As
 * this state is shared by the whole process, the fixture resets Sl around each test, and a test
 * that moves the asset root has to put it back.
 */
#include "foundation/localization/sl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "foundation/localization/sl_text.h"
#include "tests/foundation/fake_label.h"
#include "tests/foundation/localization/built_in_english.h"
#include "tests/foundation/log_capture.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using foundationtest::FakeLabel;
using foundationtest::LogCapture;

class SlTest : public enginetest::EngineTest {
protected:
    // Sl::Reset loads the tables through engine::Assets, so it comes after the engine has been set
    // up.
    void SetUp() override {
        EngineTest::SetUp();
        Sl::Reset();
    }
    // A test may leave Russian as the current language; the closing reset keeps that from reaching
    // whatever runs next.
    void TearDown() override {
        EngineTest::TearDown();
        Sl::Reset();
    }

    // A label object with an SlText on it, configured before its creation step runs.
    static SlText* MakeText(const std::string& key, SLTextCase textCase = SLTextCase::Original,
                            FakeLabel** labelOut = nullptr) {
        auto* object = engine::GameObject::Create("text");
        // While the object is inactive the creation step is held back, so the label, the text case
        // and the key are in place when SetActive(true) lets it run.
        object->SetActive(false);
        auto* label = object->AddComponent<FakeLabel>();
        auto* text = object->AddComponent<SlText>();
        text->SetTextCase(textCase);
        text->SetValue(key);  // stores the key (and shows it once)
        object->SetActive(true);
        if (labelOut) *labelOut = label;
        return text;
    }
};

TEST_F(SlTest, StartsInEnglishWithRussianRegisteredSecond) {
    auto languages = Sl::GetLanguages();
    // An ASSERT, since the lines below index both entries and must not run on a shorter list.
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0]->Id(), "en");
    EXPECT_EQ(languages[0]->Name(), "English");
    EXPECT_EQ(languages[1]->Id(), "ru");
    EXPECT_EQ(languages[1]->Name(), "Русский");
    EXPECT_EQ(Sl::BaseLanguage(), languages[0]);
    EXPECT_EQ(Sl::CurrentLanguage(), languages[0]);
}

TEST_F(SlTest, BothLanguagesHoldTheBuiltInTableFirstAndTheSameKeys) {
    auto languages = Sl::GetLanguages();
    auto en = languages[0]->GetKeys();
    auto ru = languages[1]->GetKeys();
    EXPECT_EQ(en, ru) << "every key in both files, in the same order";
    // A set drops duplicates, so equal sizes prove that no key is listed twice.
    EXPECT_EQ(std::set<std::string>(en.begin(), en.end()).size(), en.size());
    // Keys added for new screens may stand anywhere; the built-in ones keep their order.
    std::vector<std::string> builtIn;
    std::set<std::string> builtInSet;
    for (const auto& [key, english] : foundationtest::BuiltInEnglish) {
        builtIn.emplace_back(key);
        builtInSet.insert(key);
        EXPECT_EQ(Sl::GetValue("en", key), english) << key;
        EXPECT_FALSE(Sl::GetValue("ru", key).empty()) << key;
    }
    std::vector<std::string> found;
    // Keeps the built-in keys in the order the table has them. A table of A, New, B gives A, B and
    // passes, while B, A fails: new keys may stand between the others, but the others may not
    // swap.
    for (const auto& key : en)
        if (builtInSet.contains(key)) found.push_back(key);
    EXPECT_EQ(found, builtIn);
}

struct TextRow {
    const char* key;
    const char* english;
    const char* russian;
};

TEST_F(SlTest, TableTextsAsWritten) {
    // The texts are compared as stored, so a plural key shows its whole list of forms, and
    // "Editor" and "EDITOR" are two separate keys.
    const TextRow rows[] = {
        {"LEVEL RECORD", "!!! NEW RECORD !!!", "!!! НОВЫЙ РЕКОРД !!!"},
        {"PlayerData", "Played time: {0} min, Coins: {1}", "Время игры: {0} мин, Монеты: {1}"},
        {"Arrow Turrel", "Arrow Turret", "Турель со Стрелами"},
        {"BlackDeath", "Black Death", "Черная Смерть"},
        {"AddToFavorite", "AddToFavorite", "В избранное"},
        {"SaveToServerDialog", "Do you want save level to server?", "Хотите сохранить уровень на сервер?"},
        {"PREVPOSE", "PREV\nPOSE", "ПРЕД\nПОЗА"},
        {"Reward", "Earned <color=#CCAA00>{0}</color> coins", "Получено <color=#CCAA00>{0}</color> монет"},
        {"DCloudDataText", "Which data you want to use?\n\nCLOUD - {0}\n\nDEVICE - {1}",
         "Какие данные ты хочешь использовать?\n\nВ ОБЛАКЕ - {0}\n\nУСТРОЙСТВО - {1}"},
        {"GoalBreak", "Break", "C\xD0\xBB\xD0\xBE\xD0\xBC\xD0\xB0\xD0\xB9"},  // Latin C, then Cyrillic
        {"NMeters", "meters,meters", "метров,метр,метра"},
        {"Editor", "Editor", "Редактор"},
        {"EDITOR", "EDITOR", "РЕДАКТОР"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Sl::GetValue("en", row.key), row.english) << row.key;
        EXPECT_EQ(Sl::GetValue("ru", row.key), row.russian) << row.key;
    }
}

TEST_F(SlTest, PluralKeysOfTheTable) {
    for (int n : {1, 2, 5, 21}) EXPECT_EQ(Sl::GetValue("NMeters", n), "meters") << n;
    // The value is "раз,раз,раза". 1 and 21 take the second form and 5 the first, which read
    // alike; only 2 and 22 reach the third, so those two rows show that the number matters.
    EXPECT_EQ(Sl::GetValue("ru", "NTimes", 1), "раз");
    EXPECT_EQ(Sl::GetValue("ru", "NTimes", 5), "раз");
    EXPECT_EQ(Sl::GetValue("ru", "NTimes", 21), "раз");
    EXPECT_EQ(Sl::GetValue("ru", "NTimes", 2), "раза");
    EXPECT_EQ(Sl::GetValue("ru", "NTimes", 22), "раза");
    EXPECT_EQ(Sl::GetValue("NPoints"), "points,point");
}

TEST_F(SlTest, KeyDifferingOnlyInCaseIsMissing) {
    LogCapture log;
    EXPECT_EQ(Sl::GetValue("score", SLTextCase::UpperCase), "score");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Language en doesn't contain key score"), 1);
}

// Every lookup gives the key back; each unknown id is warned about once, not at every
// text that asks for it.
TEST_F(SlTest, UnknownLanguageIdGivesKeyAndWarnsOncePerId) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        // The id "de" is asked for six times in the loop, under two keys and through two
        // overloads, and still gives one warning: the id is what is remembered.
        EXPECT_EQ(Sl::GetValue("de", "Play"), "Play");
        EXPECT_EQ(Sl::GetValue("de", "NPoints", 3), "NPoints");
        EXPECT_EQ(Sl::GetValue("fr", "Play"), "Play");
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "de is not exist"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "fr is not exist"), 1);
}

TEST_F(SlTest, ChangeLanguageResetsTextsAndRaisesEvent) {
    FakeLabel* label = nullptr;
    MakeText("CHARACTER SELECT", SLTextCase::LowerCase, &label);
    EXPECT_EQ(label->Text, "character select");
    std::vector<std::string> events;
    auto token = Sl::LanguageChanged().Add([&](const SlLanguage& language) { events.push_back(language.Id()); });

    Sl::ChangeLanguage("ru");
    EXPECT_EQ(label->Text, "выбор персонажа");
    EXPECT_EQ(Sl::GetValue("Yes"), "Да");
    // Without an argument the change goes to the next language in the list. Russian is the last of
    // the two, so this wraps round to English, and the call after it goes on to Russian again.
    Sl::ChangeLanguage();
    EXPECT_EQ(Sl::CurrentLanguage()->Id(), "en");
    Sl::ChangeLanguage();
    EXPECT_EQ(Sl::CurrentLanguage()->Id(), "ru");
    EXPECT_EQ(events, (std::vector<std::string>{"ru", "en", "ru"}));
}

TEST_F(SlTest, ChangeToCurrentOrUnknownDoesNothing) {
    LogCapture log;
    FakeLabel* label = nullptr;
    MakeText("Play", SLTextCase::Original, &label);
    // The label was already written to while it was being built, so the count is compared with
    // this starting value and not with zero.
    const int sets = label->SetCount;
    int events = 0;
    auto token = Sl::LanguageChanged().Add([&](const SlLanguage&) { ++events; });
    Sl::ChangeLanguage("en");
    // Changing to an unknown id is silent, unlike GetValue with an unknown id, which warns.
    Sl::ChangeLanguage("xx");
    EXPECT_EQ(label->SetCount, sets);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(log.Empty());
}

TEST_F(SlTest, DisabledOrManualItemsAreStillResetOnChange) {
    FakeLabel* label = nullptr;
    SlText* text = MakeText("Yes", SLTextCase::Original, &label);
    // Disabling does not take the item off the list. If it did, a text hidden during the change
    // would still show the old language when enabled again.
    text->SetEnabled(false);
    Sl::ChangeLanguage("ru");
    EXPECT_EQ(label->Text, "Да");
}

TEST_F(SlTest, DestroyedItemIsNoLongerReset) {
    FakeLabel* label = nullptr;
    SlText* text = MakeText("Yes", SLTextCase::Original, &label);
    // Destroying the owner has to unregister the item. There is no value left to check afterwards,
    // so a stale pointer would show up as a crash in the change below.
    engine::World::DestroyImmediate(&text->Owner());
    Sl::ChangeLanguage("ru");  // must not touch the freed component
    SUCCEED();
}

TEST_F(SlTest, ItemsAddedOrRemovedDuringChangeAreSafe) {
    FakeLabel* firstLabel = nullptr;
    FakeLabel* lastLabel = nullptr;
    SlText* first = MakeText("Yes", SLTextCase::Original, &firstLabel);
    SlText* victim = MakeText("No");
    SlText* last = MakeText("Play", SLTextCase::Original, &lastLabel);
    (void)first;
    (void)last;
    SlText* added = nullptr;
    // The first re-set destroys a later item and creates a new one.
    struct Hook : engine::Component, ITextLabel {
        std::function<void()> onSet;
        void SetText(std::string_view) override {
            // The callback is moved out before it is called, so it runs once, and a SetText
            // arriving while it runs finds nothing to call.
            if (onSet) std::exchange(onSet, nullptr)();
        }
        void SetFont(const std::string&) override {}
    };
    auto* hookObject = engine::GameObject::Create("hook");
    // Inactive until SetLabel has been called, so that the text is created with the hook as its
    // label.
    hookObject->SetActive(false);
    auto* hook = hookObject->AddComponent<Hook>();
    auto* hookText = hookObject->AddComponent<SlText>();
    hookText->SetLabel(hook);
    hookObject->SetActive(true);
    Sl::RemoveItem(hookText);
    // Put the hook first in the list.
    Sl::RemoveItem(first);
    Sl::RemoveItem(victim);
    Sl::RemoveItem(last);
    // The order is hook, first, victim, last. The hook's re-set destroys victim while it is still
    // ahead in the list, so a loop over a plain copy of the pointers would reach freed memory, and
    // one that lost its place could skip last.
    for (SlItem* item : std::initializer_list<SlItem*>{hookText, first, victim, last}) Sl::AddItem(item);
    // Set only after the items are registered; any earlier SetText on the hook would have used up
    // the single call.
    hook->onSet = [&] {
        engine::World::DestroyImmediate(&victim->Owner());
        added = MakeText("Back");
    };
    int events = 0;
    auto token = Sl::LanguageChanged().Add([&](const SlLanguage&) {
        ++events;
        // The handler relies on added being set by now, which holds when the items are re-set
        // before the event is raised.
        Sl::RemoveItem(added);  // a handler unregistering mid-dispatch
    });
    Sl::ChangeLanguage("ru");
    EXPECT_EQ(firstLabel->Text, "Да");
    EXPECT_EQ(lastLabel->Text, "Играть");
    EXPECT_EQ(events, 1);
    ASSERT_NE(added, nullptr);
}

TEST_F(SlTest, FontsFollowTheLanguagePosition) {
    FakeLabel* label = nullptr;
    SlText* text = MakeText("Play", SLTextCase::Original, &label);
    text->SetUseDifferentFonts(true);
    // Fonts are matched to languages by position: entry 0 goes with English, entry 1 with Russian.
    // A change in the order of languages therefore changes which font is used.
    text->SetFonts({"fonts/Latin", "fonts/Cyrillic"});
    // MakeText has shown the text before any fonts were given, so the value is set again to bring
    // the font to the label.
    text->SetValue("Play");
    EXPECT_EQ(label->Font, "fonts/Latin");
    Sl::ChangeLanguage("ru");
    EXPECT_EQ(label->Font, "fonts/Cyrillic");
}

TEST_F(SlTest, FewerFontsThanLanguagesKeepsTheFont) {
    LogCapture log;
    FakeLabel* label = nullptr;
    SlText* text = MakeText("Play", SLTextCase::Original, &label);
    text->SetUseDifferentFonts(true);
    // Russian is at position 1 and the list ends at 0. The label keeps the font it has while its
    // text still changes.
    text->SetFonts({"fonts/Latin"});
    text->SetValue("Play");
    Sl::ChangeLanguage("ru");
    EXPECT_EQ(label->Text, "Играть");
    EXPECT_EQ(label->Font, "fonts/Latin");
    Sl::ChangeLanguage("en");
    Sl::ChangeLanguage("ru");
    // Russian is chosen twice with the same short list, and the warning is expected once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "fonts for 2 languages"), 1);
}

TEST_F(SlTest, TextWithoutLabelWarnsInsteadOfFailing) {
    LogCapture log;
    auto* object = engine::GameObject::Create("bare");
    object->SetActive(false);
    auto* text = object->AddComponent<SlText>();
    object->SetActive(true);
    text->SetValue("Play");
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "has no text label"), 1);
}

TEST_F(SlTest, SecondInitAndDuplicateLanguageAreIgnored) {
    SlLanguage* base = Sl::BaseLanguage();
    // A second Init is dropped whole: its language becomes neither the base nor the current one
    // and is not added to the list.
    Sl::Init(std::make_unique<SlLanguage>("de", "Deutsch"));
    EXPECT_EQ(Sl::BaseLanguage(), base);
    EXPECT_EQ(Sl::CurrentLanguage(), base);
    EXPECT_FALSE(Sl::IsLanguageExist("de"));

    // Same id, other name. The id decides what a duplicate is, and the language registered first
    // stays.
    auto copy = std::make_unique<SlLanguage>("ru", "Other");
    Sl::AddLanguage(std::move(copy));
    EXPECT_EQ(Sl::GetLanguages().size(), 2u);
    EXPECT_EQ(Sl::GetLanguages()[1]->Name(), "Русский");
}

TEST_F(SlTest, MissingTableFileShowsKeys) {
    LogCapture log;
    enginetest::TempFolder folder;
    const std::string oldRoot = engine::Assets::Root();
    engine::Assets::SetRoot(folder.Str());
    // The tables were loaded during set-up, so without clearing the cache the reset could be
    // served from memory and would not notice the empty folder.
    engine::Assets::ClearCache();
    Sl::Reset();
    EXPECT_EQ(Sl::GetValue("Play"), "Play");
    EXPECT_GE(log.Count(engine::LogLevel::Error, "Localization/en.json"), 1);
    // The root is shared by the process and the temporary folder goes away with this test, so the
    // old root is put back and the cache cleared once more.
    engine::Assets::SetRoot(oldRoot);
    engine::Assets::ClearCache();
}

}  // namespace
