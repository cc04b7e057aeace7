/*
 * Drives the debug console inside a live engine: the tests build a small console with Make, log
 * through engine::Log, and read back its lines, counts and label text. A frame is stepped between
 * logging and checking the lines. Settings are changed through static Console calls and kept in
 * engine::Preferences, which the fixture points at a fresh folder for each test. The last test
 * adds buttons on a second canvas and checks that the corner label keeps clear of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/preferences.h"
#include "engine/host/host.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/console/console.h"
#include "ui/widgets/my_button.h"

namespace {

using engine::GameObject;
using engine::LogLevel;

class ConsoleTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The folder is set before the reset, because preferences are read from the file again
        // after it and must come from this test's own folder.
        engine::Files::SetDataFolder(folder.Path());
        engine::Preferences::Reset();
        engine::Log::SetConsoleSink(false);
        engine::RegisterUiTypes();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The console sink and the preferences are shared by the whole process, so both are put
        // back for the next test.
        engine::Log::SetConsoleSink(true);
        engine::Preferences::Reset();
    }
    Console* Make() {
        GameObject* root = GameObject::Create("Console");
        // The object stays inactive until _logElement is set, so the component does not go live
        // with its line element missing.
        root->SetActive(false);
        auto* console = root->AddComponent<Console>();
        GameObject* logs = GameObject::Create("Logs", root);
        GameObject* line = GameObject::Create("Line", logs);
        line->AddComponent<engine::RectTransform>();
        console->_logElement = line->AddComponent<engine::TextLabel>();
        root->SetActive(true);
        return console;
    }
    int Lines(Console* console) const {
        int shown = 0;
        // A line hidden by a filter stays in Logs() with its object switched off, so only items
        // that have a text and an active object count. ActiveSelf looks at the object's own
        // switch, not at its parents.
        for (auto& item : console->Logs()) shown += item.Text && item.Text->Owner().ActiveSelf();
        return shown;
    }

    // Destroyed with the fixture, which happens after TearDown, so the data folder still exists
    // while the engine is taken down.
    enginetest::TempFolder folder;
};

TEST_F(ConsoleTest, LinesFromManyThreadsAreAllShownOnceWithExactCounts) {
    Console* console = Make();
    constexpr int threads = 8;
    constexpr int perThread = 50;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i) {
                // Odd numbers log an info, even ones a warning: 25 of each per thread, so 200 of
                // each and 400 lines from the 8 threads.
                if (i % 2) engine::Log::Info("worker " + std::to_string(t) + " line " + std::to_string(i));
                else engine::Log::Warning("worker " + std::to_string(t) + " warning " + std::to_string(i));
            }
        });
    // With the workers joined, all 400 calls have returned before the frame runs, so the exact
    // counts do not depend on timing.
    for (auto& worker : workers) worker.join();
    Step(1);
    EXPECT_EQ(console->Logs().size(), std::size_t(threads * perThread));
    EXPECT_EQ(console->Count(LogLevel::Info), threads * perThread / 2);
    EXPECT_EQ(console->Count(LogLevel::Warning), threads * perThread / 2);
    EXPECT_EQ(Lines(console), threads * perThread);
    // The newest line is on top.
    const auto& newest = console->Logs().back();
    // Logs() runs from oldest to newest while the screen runs the other way, so the last item is
    // the first sibling.
    EXPECT_EQ(newest.Text->GetTransform().GetSiblingIndex(), 0);
    // A second frame with nothing new logged must not add the same lines again.
    Step(1);
    EXPECT_EQ(console->Logs().size(), std::size_t(threads * perThread));
}

TEST_F(ConsoleTest, AtMostAThousandLinesAreKeptTheOldestGo) {
    Console* console = Make();
    for (int i = 0; i < 1200; ++i) engine::Log::Info("line " + std::to_string(i));
    Step(1);
    ASSERT_EQ(console->Logs().size(), Console::MaxLines);
    EXPECT_EQ(console->Logs().front().Message, "line 200");
    EXPECT_EQ(console->Count(LogLevel::Info), 1200);
    Step(1);
    // The one extra child allowed for is the line element that Make put under the same parent.
    EXPECT_LE(console->_logElement->Owner().Parent()->Children().size(), Console::MaxLines + 1);
}

TEST_F(ConsoleTest, TheLabelFollowsFiltersAndCounts) {
    Console* console = Make();
    // With nothing logged the error and warning parts are left out, although both are switched on
    // by default, while the log part shows even at zero.
    EXPECT_EQ(console->LabelText(), "<color=#FF0000>0</color>  <color=white>L:0</color>");
    engine::Log::Exception("boom");
    engine::Log::Error("bad");
    engine::Log::Error("worse");
    engine::Log::Warning("careful");
    Step(1);
    // Exceptions and errors share one number: one exception and two errors make 3.
    EXPECT_NE(console->LabelText().find("<color=red>E:3</color>"), std::string::npos);
    Console::SetShowWarnings(false);
    EXPECT_EQ(console->LabelText().find("W:"), std::string::npos);
    // Four lines were logged and the warning is hidden. It is not dropped, as its count is back
    // once the switch is on again.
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
    for (auto& [key, value] : defaults) {
        EXPECT_TRUE(engine::Preferences::HasKey(key)) << key;
        // The fallback of -1 is none of the defaults, so a key that was not written cannot pass
        // for one that was.
        EXPECT_EQ(engine::Preferences::GetInt(key, -1), value) << key;
    }
    Console::SetFontSize(60);
    // Sizes are capped at 48, and the capped value is also the one that must come back after the
    // restart below.
    EXPECT_EQ(Console::FontSize(), 48);
    Console::SetShowTime(true);
    engine::Preferences::SetInt("Console: ShowErrors", 2);  // anything but 1 reads as off
    // The save must come before the reset below, since the second console takes its settings from
    // the file.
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
    Console::AddAction("Reset", [] {});
    EXPECT_FALSE(Console::IsActionOn("Reset"));
    Console::SetVisible(true);
    // Three calls without a console give exactly three warnings; comparing the whole list also
    // catches an extra or a different one.
    EXPECT_EQ(warnings, std::vector<std::string>(3, "Console: is not existing!"));
    // The hook writes to a local vector, so it has to be gone before the test returns.
    engine::Log::RemoveHook(hook);
}

TEST_F(ConsoleTest, GroupHeadersAreUpperCasedInEveryScript) {
    Console* console = Make();
    GameObject* actions = GameObject::Create("Actions", &console->Owner());
    GameObject* header = GameObject::Create("Header", actions);
    header->AddComponent<engine::RectTransform>();
    console->_actionGroupElement = header->AddComponent<engine::TextLabel>();
    header->SetActive(false);
    // A conversion that only knows ASCII letters would leave this Cyrillic title as it is; the
    // Latin one below covers the plain case.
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
    // In "<color=#FF0000>0</color>" the first '>' ends the opening tag and the next '<' starts the
    // closing one, which leaves "0".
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
    // These 40 frames last about 1.3 seconds. A reading near 30 shows that the 60 frames per
    // second from before the pause no longer weigh in.
    Step(40, 1.0 / 30.0);
    EXPECT_NEAR(LabelFps(*console), 30, 1);
}

TEST_F(ConsoleTest, FontSizeReachesEveryTextBelowTheConsoleTheCornerLabelToo) {
    Console* console = Make();
    GameObject* label = GameObject::Create("Label", &console->Owner());
    console->_labelText = label->AddComponent<engine::TextLabel>();
    GameObject* hidden = GameObject::Create("Hidden", &console->Owner());
    auto* hiddenText = hidden->AddComponent<engine::TextLabel>();
    // The text is inactive when the size changes, so an update that visits active objects only
    // would miss it.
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
    // This frame brings the old line in first; otherwise the empty list at the end could mean that
    // the line never arrived.
    host.StepFrame(1.0 / 60.0);
    ASSERT_EQ(console->Logs().size(), 1u);
    // Both keys go down before the same frame, so the panel has to open and the clear key has to
    // be seen within one step.
    host.GetInput().InjectKeyDown(engine::Key::Menu);
    host.GetInput().InjectKeyDown(engine::Key::Escape);
    host.StepFrame(1.0 / 60.0);
    EXPECT_TRUE(Console::IsActive());
    EXPECT_TRUE(console->Logs().empty());
}

}  // namespace

namespace labelplace {

using engine::RectTransform;

/// An element of `size` canvas units whose pivot sits on `corner` of its parent, offset by
/// `offset` inwards (the way the game's screens pin their corner buttons).
RectTransform* Pin(GameObject* object, glm::vec2 corner, glm::vec2 size, glm::vec2 offset) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(corner, corner);
    rect->SetPivot(corner);
    rect->SetSizeDelta(size);
    // Inwards means a negative offset on the right and upper sides: {40, 40} at corner {1, 1}
    // becomes {-40, -40}, and at {0, 1} it becomes {40, -40}.
    rect->SetAnchoredPosition({corner.x > 0.5f ? -offset.x : offset.x, corner.y > 0.5f ? -offset.y : offset.y});
    return rect;
}

engine::RectF Pixels(const RectTransform& rect) {
    // Corners 0 and 2 lie opposite each other; the minimum and the absolute difference give a
    // positive size whichever of them is lower.
    const auto c = rect.WorldCorners();
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::abs(c[2].x - c[0].x), std::abs(c[2].y - c[0].y)};
}

bool Overlap(const engine::RectF& a, const engine::RectF& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace labelplace

TEST_F(ConsoleTest, TheCornerLabelMovesOffTheButtonInItsCornerAndBackWhenItGoes) {
    using labelplace::Pin;
    using labelplace::Pixels;
    using engine::RectTransform;
    const struct {
        Console::Corner corner;
        glm::vec2 point;
    } cases[] = {{Console::Corner::UpperLeft, {0, 1}},
                 {Console::Corner::UpperRight, {1, 1}},
                 {Console::Corner::LowerLeft, {0, 0}},
                 {Console::Corner::LowerRight, {1, 0}}};
    for (const auto& c : cases) {
        ResetEngine();
        // The scene: a pause button in the corner and a coin panel button beside it.
        GameObject* screen = GameObject::Create("screen");
        screen->AddComponent<engine::Canvas>();
        screen->AddComponent<RectTransform>();
        GameObject* pause = GameObject::Create("pause", screen);
        // From the side edge, the pause button covers 40 to 150 units and the coins button 170 to
        // 460. The label is 360 wide and 64 tall, so it reaches past the buttons' 40 unit margin
        // and fits neither before nor between them; it has to slide beyond both.
        RectTransform* pauseRect = Pin(pause, c.point, {110, 110}, {40, 40});
        pause->AddComponent<engine::Button>();
        GameObject* coins = GameObject::Create("coins", screen);
        RectTransform* coinsRect = Pin(coins, c.point, {290, 110}, {170, 40});
        coins->AddComponent<engine::Button>();

        Console* console = Make();
        // The console has a canvas of its own, so the label and the buttons share no parent and
        // are compared by their world corners.
        console->Owner().AddComponent<engine::Canvas>()->SortingOrder = 200;
        console->Owner().AddComponent<RectTransform>();
        GameObject* label = GameObject::Create("Label", &console->Owner());
        RectTransform* labelRect = Pin(label, {0, 1}, {360, 64}, {0, 0});
        label->AddComponent<engine::Button>();  // the label's own button never pushes it
        console->_label = label->AddComponent<MyButton>();

        Step(1);  // laid out and live
        Console::SetLabelCorner(c.corner);
        Step(10);  // the label looks again a few times a second
        const engine::RectF at = Pixels(*labelRect);
        EXPECT_FALSE(labelplace::Overlap(at, Pixels(*pauseRect))) << int(c.corner);
        EXPECT_FALSE(labelplace::Overlap(at, Pixels(*coinsRect))) << int(c.corner);
        // Still on its corner's edge, only slid along it.
        const engine::RectF whole = Pixels(*screen->GetComponent<RectTransform>());
        // The y axis points up, so an upper corner's edge is y plus height and a lower corner's is
        // y itself.
        const float edge = c.point.y > 0.5f ? whole.y + whole.height : whole.y;
        EXPECT_NEAR(c.point.y > 0.5f ? at.y + at.height : at.y, edge, 0.5f) << int(c.corner);
        EXPECT_NE(labelRect->AnchoredPosition().x, 0.0f) << int(c.corner);

        pause->SetActive(false);
        coins->SetActive(false);
        Step(10);
        EXPECT_EQ(labelRect->AnchoredPosition(), glm::vec2(0, 0)) << int(c.corner) << ": nothing to avoid, the corner";
    }
}
