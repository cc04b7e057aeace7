// The console template from assets/UI made live: every wired part is there, log
// lines of each level land in the log page, the toolbar and action templates work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/preferences.h"
#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/console/console.h"
#include "ui/ui_types.h"

namespace {

using engine::LogLevel;

// Points the engine at the real assets and a temporary data folder, so each test can make its own
// live console from the shipped template.
class ConsoleTemplateTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* fromEnvironment = std::getenv("FLING_ASSETS");
        // The environment variable wins when it is set; otherwise the assets are taken from the
        // source tree the tests were built from.
        engine::Assets::SetRoot(fromEnvironment ? fromEnvironment : std::string(FLING_SOURCE_DIR) + "/assets");
        engine::Files::SetDataFolder(folder.Path());
        engine::Preferences::Reset();
        engine::Log::SetConsoleSink(false);
        // Registration comes before Make is called, because the template's components can only be
        // created from types that are known by then.
        engine::RegisterUiTypes();
        RegisterFoundationTypes();
        RegisterUiToolkitTypes();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Log::SetConsoleSink(true);
        // Runs after the base teardown, so preference values written while that runs are dropped
        // as well and do not reach the next test.
        engine::Preferences::Reset();
    }
    // Gives null when the template's root carries no Console, which is why the tests assert on the
    // result before they use it.
    static Console* Make() {
        engine::GameObject* root = engine::Instantiate(*engine::Assets::LoadTemplate("UI/Console"));
        return root ? root->GetComponent<Console>() : nullptr;
    }
    // Counts the lines that pass the filters. A filter switches off a line's object and leaves its
    // entry in Logs(), so this number can be lower than Logs().size().
    static int ShownLines(const Console& console) {
        int shown = 0;
        // The bool adds 0 or 1, and an entry without a Text adds 0 before its owner is looked at.
        for (const auto& item : console.Logs()) shown += item.Text && item.Text->Owner().ActiveSelf();
        return shown;
    }

    // As a member it is destroyed after TearDown, so the data folder still exists while the engine
    // shuts down.
    enginetest::TempFolder folder;
};

TEST_F(ConsoleTemplateTest, EveryPartIsWired) {
    Console* console = Make();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->_label && console->_labelText && console->_panel && console->_logsPanel);
    EXPECT_TRUE(console->_logElement && console->_actionsPanel && console->_actionGroupElement);
    EXPECT_TRUE(console->_actionElement && console->_actionToggleElement);
    EXPECT_TRUE(console->_hideButton && console->_clearButton && console->_decreaseSizeButton);
    EXPECT_TRUE(console->_increaseSizeButton && console->_labelCornerButton);
    EXPECT_TRUE(console->_fpsToggle && console->_timeToggle && console->_stackTraceToggle && console->_errorsToggle);
    EXPECT_TRUE(console->_assertsToggle && console->_warningsToggle && console->_logsToggle && console->_actionsToggle);
    // Closed at first: only the corner label shows; the templates stay hidden.
    EXPECT_FALSE(Console::IsActive());
    EXPECT_TRUE(console->_label->Owner().ActiveSelf());
    EXPECT_FALSE(console->_logElement->Owner().ActiveSelf());
    EXPECT_FALSE(console->_actionElement->Owner().ActiveSelf());
}

TEST_F(ConsoleTemplateTest, LinesOfEveryLevelShowInTheLogPageNewestOnTop) {
    Console* console = Make();
    ASSERT_NE(console, nullptr);
    Console::SetVisible(true);
    engine::Log::Info("hello");
    engine::Log::Warning("careful");
    engine::Log::Assert("odd");
    engine::Log::Error("bad");
    engine::Log::Exception("boom");
    // The lines are logged first and looked at after two frames, which gives the console time to
    // build their rows.
    Step(2);
    ASSERT_TRUE(Console::IsActive());
    EXPECT_FALSE(console->_label->Owner().ActiveSelf());
    ASSERT_EQ(console->Logs().size(), 5u);
    EXPECT_EQ(ShownLines(*console), 5);
    // The index is the order of arrival: Logs() keeps the oldest line first, while on screen the
    // newest line is the first sibling. The level shows as the colour tag around the text.
    const struct {
        std::size_t index;
        const char* text;
    } cases[] = {{0, "<color=white>hello</color>"},  {1, "<color=yellow>careful</color>"},
                 {2, "<color=orange>odd</color>"},   {3, "<color=red>bad</color>"},
                 {4, "<color=red>boom</color>"}};
    for (const auto& c : cases) {
        const auto& line = console->Logs()[c.index];
        EXPECT_EQ(line.Text->Text, c.text);
        // Rows are copies placed next to the hidden template, so they share its parent.
        EXPECT_EQ(line.Text->Owner().Parent(), console->_logElement->Owner().Parent()) << c.text;
    }
    EXPECT_EQ(console->Logs().back().Text->GetTransform().GetSiblingIndex(), 0);
    // The error count takes in the Error and the Exception line, hence 2; the Assert line is not
    // part of it.
    EXPECT_NE(console->LabelText().find("E:2"), std::string::npos);
    // The log page's content lies inside the open panel.
    EXPECT_TRUE(console->Logs().front().Text->Owner().ActiveInHierarchy());
}

TEST_F(ConsoleTemplateTest, ToolbarButtonsAndFiltersWork) {
    Console* console = Make();
    ASSERT_NE(console, nullptr);
    engine::PointerEventData click;
    Console::SetVisible(true);
    engine::Log::Info("one");
    engine::Log::Warning("two");
    Step(1);
    // The filter toggles work in reverse: on means hidden. Of the two lines only the Info one
    // stays visible, yet both remain in the log.
    console->_warningsToggle->SetIsOn(true);  // ticked: warnings hidden
    EXPECT_FALSE(Console::IsShowWarnings());
    EXPECT_EQ(ShownLines(*console), 1);
    console->_increaseSizeButton->OnPointerClick(click);
    EXPECT_EQ(Console::FontSize(), 42);
    // A new font size reaches the lines already on the page, not just those logged later.
    EXPECT_EQ(console->Logs().front().Text->FontSize, 42);
    // One click moves the label on to the next corner, and the button's own text follows with the
    // short form of that corner.
    console->_labelCornerButton->OnPointerClick(click);
    EXPECT_EQ(Console::LabelCorner(), Console::Corner::UpperRight);
    EXPECT_EQ(console->_labelCornerButton->Text(), "UR");
    console->_clearButton->OnPointerClick(click);
    EXPECT_TRUE(console->Logs().empty());
    console->_hideButton->OnPointerClick(click);
    EXPECT_FALSE(Console::IsActive());
}

TEST_F(ConsoleTemplateTest, ActionTemplatesFillTheActionsPage) {
    Console* console = Make();
    ASSERT_NE(console, nullptr);
    Console::SetVisible(true);
    engine::PointerEventData click;
    int clicks = 0;
    bool switched = false;
    // The callback's signature picks the kind of entry: one without a parameter becomes a button,
    // one taking a bool becomes a toggle.
    Console::AddAction("Cheats", "Add coins", [&] { ++clicks; });
    Console::AddAction("Cheats", "God mode", [&](bool on) { switched = on; });
    // Switching this toggle on swaps the pages, so the log page has to be off while the actions
    // page is on.
    console->_actionsToggle->SetIsOn(true);
    EXPECT_TRUE(console->_actionsPanel->ActiveSelf());
    EXPECT_FALSE(console->_logsPanel->ActiveSelf());
    engine::GameObject* content = console->_actionElement->Owner().Parent();
    MyButton* button = nullptr;
    // The copies are siblings of the template, so the template itself and inactive children are
    // passed over. The toggle entry is expected to carry no MyButton, which leaves the "Add coins"
    // copy as the one found.
    for (const auto& child : content->Children())
        if (child.get() != &console->_actionElement->Owner() && child->ActiveSelf())
            if (auto* b = child->GetComponent<MyButton>()) button = b;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Text(), "Add coins");
    button->OnPointerClick(click);
    EXPECT_EQ(clicks, 1);
    // Setting a toggle by code runs its callback just as a click would, and the new state can be
    // read back under the same group and name.
    Console::SetActionOn("Cheats", "God mode", true);
    EXPECT_TRUE(switched);
    EXPECT_TRUE(Console::IsActionOn("Cheats", "God mode"));
}

}  // namespace
