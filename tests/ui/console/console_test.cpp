/*
 * Drives the in-game console through its static switches and the engine's log, and checks what
 * reaches its lines, its corner label and the stored preferences. Most tests build a small console
 * by hand, log or change a setting, and step a frame so that pending messages become lines.
 * Settings live in the preferences rather than in one console object, so each test gets a data
 * folder of its own and a preferences reset before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "engine/host/host.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/console/console.h"

namespace {

using engine::GameObject;
using engine::LogLevel;

class ConsoleTest : public enginetest::EngineTest {
protected:
    // The data folder is set before the preferences are reset, so that they are next read from
    // this test's empty folder and not from an earlier one.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Files::SetDataFolder(folder.Path());
        engine::Preferences::Reset();
        engine::Log::SetConsoleSink(false);
        engine::RegisterUiTypes();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Log::SetConsoleSink(true);
        engine::Preferences::Reset();
    }
    // The root stays inactive while the parts are put together, so the line template is already
    // assigned when the console is first activated.
    Console* Make() {
        GameObject* root = GameObject::Create("Console");
        root->SetActive(false);
        auto* console = root->AddComponent<Console>();
        GameObject* logs = GameObject::Create("Logs", root);
        GameObject* line = GameObject::Create("Line", logs);
        line->AddComponent<engine::RectTransform>();
        console->_logElement = line->AddComponent<engine::TextLabel>();
        root->SetActive(true);
        return console;
    }
    // Counts the entries whose own line object is switched on. A line hidden by a filter stays in
    // Logs() but is not counted here.
    int Lines(Console* console) const {
        int shown = 0;
        for (auto& item : console->Logs()) shown += item.Text && item.Text->Owner().ActiveSelf();
        return shown;
    }

    enginetest::TempFolder folder;
};

TEST_F(ConsoleTest, LinesFromManyThreadsAreAllShownOnceWithExactCounts) {
    Console* console = Make();
    constexpr int threads = 8;
    constexpr int perThread = 50;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            // Odd numbers log as info and even ones as warnings, 25 of each per thread. Eight
            // threads make 200 of each kind and 400 lines in all.
            for (int i = 0; i < perThread; ++i) {
                if (i % 2) engine::Log::Info("worker " + std::to_string(t) + " line " + std::to_string(i));
                else engine::Log::Warning("worker " + std::to_string(t) + " warning " + std::to_string(i));
            }
        });
    // All threads must be finished before the frame is stepped, or the exact counts would depend
    // on timing.
    for (auto& worker : workers) worker.join();
    Step(1);
    EXPECT_EQ(console->Logs().size(), std::size_t(threads * perThread));
    EXPECT_EQ(console->Count(LogLevel::Info), threads * perThread / 2);
    EXPECT_EQ(console->Count(LogLevel::Warning), threads * perThread / 2);
    EXPECT_EQ(Lines(console), threads * perThread);
    // The newest line is on top.
    const auto& newest = console->Logs().back();
    EXPECT_EQ(newest.Text->GetTransform().GetSiblingIndex(), 0);
    // A second frame with nothing new logged must not add the same messages again.
    Step(1);
    EXPECT_EQ(console->Logs().size(), std::size_t(threads * perThread));
}

TEST_F(ConsoleTest, AtMostAThousandLinesAreKeptTheOldestGo) {
    Console* console = Make();
    for (int i = 0; i < 1200; ++i) engine::Log::Info("line " + std::to_string(i));
    Step(1);
    ASSERT_EQ(console->Logs().size(), Console::MaxLines);
    // Of 1200 lines the first 200, numbers 0 to 199, are dropped. The count by level still says
    // 1200, because it covers the dropped ones too.
    EXPECT_EQ(console->Logs().front().Message, "line 200");
    EXPECT_EQ(console->Count(LogLevel::Info), 1200);
    Step(1);
    // The extra one is the template line, which sits under the same parent as the lines made from
    // it.
    EXPECT_LE(console->_logElement->Owner().Parent()->Children().size(), Console::MaxLines + 1);
}

TEST_F(ConsoleTest, TheLabelFollowsFiltersAndCounts) {
    Console* console = Make();
    // Before any frame the rate reads 0, and errors and warnings have no entry while their counts
    // are zero.
    EXPECT_EQ(console->LabelText(), "<color=#FF0000>0</color>  <color=white>L:0</color>");
    engine::Log::Exception("boom");
    engine::Log::Error("bad");
    engine::Log::Error("worse");
    engine::Log::Warning("careful");
    Step(1);
    // An exception counts as an error here: one exception and two errors make 3.
    EXPECT_NE(console->LabelText().find("<color=red>E:3</color>"), std::string::npos);
    // The switch acts at once, with no frame in between. It hides the warning's line and leaves
    // three showing, and the count of 1 is still there when it is switched back on.
    Console::SetShowWarnings(false);
    EXPECT_EQ(console->LabelText().find("W:"), std::string::npos);
    EXPECT_EQ(Lines(console), 3);
    Console::SetShowWarnings(true);
    EXPECT_NE(console->LabelText().find("<color=yellow>W:1</color>"), std::string::npos);
    Console::SetShowFps(false);
    Console::SetShowLogs(false);
    Console::SetShowErrors(false);
    Console::SetShowWarnings(false);
    EXPECT_EQ(console->LabelText(), "     ");
}

TEST_F(ConsoleTest, SettingsArePersistedUnderTheConsoleKeys) {
    Make();
    const std::vector<std::pair<const char*, int>> defaults = {
        {"Console: ShowFps", 1},        {"Console: FontSize", 36},     {"Console: LabelCorner", 0},
        {"Console: ShowTime", 0},       {"Console: ShowStackTrace", 0}, {"Console: ShowErrors", 1},
        {"Console: ShowAsserts", 1},    {"Console: ShowWarnings", 1},   {"Console: ShowLogs", 1},
    };
    // Making the console is enough to store the defaults. The fallback of -1 matches none of them,
    // so a missing key cannot pass for a stored one.
    for (auto& [key, value] : defaults) {
        EXPECT_TRUE(engine::Preferences::HasKey(key)) << key;
        EXPECT_EQ(engine::Preferences::GetInt(key, -1), value) << key;
    }
    // The size is limited to 48, and the limited value is what gets saved and read back.
    Console::SetFontSize(60);
    EXPECT_EQ(Console::FontSize(), 48);
    Console::SetShowTime(true);
    engine::Preferences::SetInt("Console: ShowErrors", 2);  // anything but 1 reads as off
    engine::Preferences::Save();

    ResetEngine();
    engine::Preferences::Reset();  // as after a restart: read from the file
    Make();
    EXPECT_EQ(Console::FontSize(), 48);
    EXPECT_TRUE(Console::IsShowTime());
    EXPECT_FALSE(Console::IsShowErrors());
}

TEST_F(ConsoleTest, ActionsWithoutAConsoleWarnAndSwitchesReportChanges) {
    std::vector<std::string> warnings;
    int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, LogLevel level) {
        if (level == LogLevel::Warning) warnings.push_back(text);
    });
    // No console is made in this test. Each of the three calls must log the same warning once, and
    // the query answers false.
    Console::AddAction("Reset", [] {});
    EXPECT_FALSE(Console::IsActionOn("Reset"));
    Console::SetVisible(true);
    EXPECT_EQ(warnings, std::vector<std::string>(3, "Console: is not existing!"));
    // The hook writes to a local vector by reference, so it has to go before the test returns.
    engine::Log::RemoveHook(hook);
}

TEST_F(ConsoleTest, GroupHeadersAreUpperCasedInEveryScript) {
    Console* console = Make();
    GameObject* actions = GameObject::Create("Actions", &console->Owner());
    GameObject* header = GameObject::Create("Header", actions);
    header->AddComponent<engine::RectTransform>();
    console->_actionGroupElement = header->AddComponent<engine::TextLabel>();
    // The header is only a template and stays hidden; the loop below leaves it out so that just
    // the headers made from it are compared.
    header->SetActive(false);
    // Changing case byte by byte for ASCII alone would leave these Cyrillic letters as they are.
    Console::AddAction("Отладка", "Wipe", [] {});
    Console::AddAction("Coins", "Add", [] {});
    std::vector<std::string> shown;
    for (auto* label : actions->GetComponentsInChildren<engine::TextLabel>())
        if (&label->Owner() != header) shown.push_back(label->Text);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "ОТЛАДКА"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "COINS"), shown.end());
}

// The frame rate the corner label shows first.
int LabelFps(const Console& console) {
    const std::string text = console.LabelText();
    // Takes the digits between the first tag's end and the next tag: "<color=#FF0000>0</color>"
    // gives 0. This relies on the rate being switched on, as it comes first in the label.
    const auto start = text.find('>') + 1;
    return std::stoi(text.substr(start, text.find('<', start) - start));
}

TEST_F(ConsoleTest, FrameRateIsMeasuredFromTheStartAndAgainAfterReactivation) {
    Console* console = Make();  // its object was inactive when the component came
    Step(40, 1.0 / 60.0);
    EXPECT_NEAR(LabelFps(*console), 60, 1);
    console->Owner().SetActive(false);
    Step(5, 1.0 / 60.0);
    console->Owner().SetActive(true);
    // After the pause the frames are twice as long, so the label must drop from about 60 to about
    // 30 and not keep the earlier figure.
    Step(40, 1.0 / 30.0);
    EXPECT_NEAR(LabelFps(*console), 30, 1);
}

TEST_F(ConsoleTest, FontSizeReachesEveryTextBelowTheConsoleTheCornerLabelToo) {
    Console* console = Make();
    GameObject* label = GameObject::Create("Label", &console->Owner());
    console->_labelText = label->AddComponent<engine::TextLabel>();
    GameObject* hidden = GameObject::Create("Hidden", &console->Owner());
    auto* hiddenText = hidden->AddComponent<engine::TextLabel>();
    // Text on an inactive object has to get the new size too, or it would appear in the old one
    // when shown.
    hidden->SetActive(false);
    Console::SetFontSize(42);
    EXPECT_EQ(console->_labelText->FontSize, 42);
    EXPECT_EQ(hiddenText->FontSize, 42);
    EXPECT_EQ(console->_logElement->FontSize, 42);
}

TEST_F(ConsoleTest, ClearKeyWorksInTheFrameThatOpensThePanel) {
    engine::HostOptions options;
    options.headless = true;
    engine::Host host(options);
    Console* console = Make();
    GameObject* panel = GameObject::Create("Panel", &console->Owner());
    console->_panel = panel;
    panel->SetActive(false);
    engine::Log::Info("old line");
    // This frame turns the message into a line, so there is something to clear.
    host.StepFrame(1.0 / 60.0);
    ASSERT_EQ(console->Logs().size(), 1u);
    // Both keys go down before a single frame is run. The panel must open first and the clear key
    // must then count in that same frame.
    host.GetInput().InjectKeyDown(engine::Key::Menu);
    host.GetInput().InjectKeyDown(engine::Key::Escape);
    host.StepFrame(1.0 / 60.0);
    EXPECT_TRUE(Console::IsActive());
    EXPECT_TRUE(console->Logs().empty());
}

}  // namespace
