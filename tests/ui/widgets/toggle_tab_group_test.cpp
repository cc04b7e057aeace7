#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/template.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_types.h"
#include "tests/support/engine_fixture.h"
#include "ui/ui_types.h"
#include "ui/widgets/toggle_tab_group.h"

namespace {

using engine::Json;

// A group made from scene data, as a scene would make it: `toggles` toggles under
// "Toggles" and `pages` pages under "Tabs".
class ToggleTabGroupTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterUiTypes();
        RegisterUiToolkitTypes();
        _logHook = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogLevel level) {
            if (level == engine::LogLevel::Error) _errors.push_back(text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveHook(_logHook);
        EngineTest::TearDown();
    }

    void Make(int toggles, int pages, int startIndex = 0) {
        Json toggleList = Json::array();
        for (int i = 0; i < toggles; ++i) {
            toggleList.push_back({{"name", "Toggle" + std::to_string(i)}, {"components", {{{"type", "Toggle"}}}}});
        }
        Json pageList = Json::array();
        for (int i = 0; i < pages; ++i) pageList.push_back({{"name", "Page" + std::to_string(i)}});
        const Json group = {{"type", "ToggleTabGroup"},
                            {"fields", {{"_toggles", {{"ref", 1}}}, {"_tabs", {{"ref", 2}}}, {"_startIndex", startIndex}}}};
        const Json data = {{"object",
                            {{"name", "Group"},
                             {"components", {group}},
                             {"children",
                              {{{"name", "Toggles"}, {"id", 1}, {"children", toggleList}},
                               {{"name", "Tabs"}, {"id", 2}, {"children", pageList}}}}}}};
        auto tmpl = engine::Template::Parse(data, "tabs test", nullptr);
        _root = engine::Instantiate(*tmpl);
        _group = _root->GetComponent<ToggleTabGroup>();
    }
    engine::Toggle* ToggleAt(int i) const {
        return _root->GetTransform().Find("Toggles/Toggle" + std::to_string(i))->Object().GetComponent<engine::Toggle>();
    }
    engine::GameObject* Page(int i) const {
        return &_root->GetTransform().Find("Tabs/Page" + std::to_string(i))->Object();
    }
    static void Click(engine::Toggle* toggle) {
        engine::PointerEventData click;
        toggle->OnPointerClick(click);
    }
    // Which pages are shown and which toggles are on, as "10" strings.
    std::string Shown(int count) const {
        std::string out;
        for (int i = 0; i < count; ++i) out += Page(i)->ActiveSelf() ? '1' : '0';
        return out;
    }
    std::string On(int count) const {
        std::string out;
        for (int i = 0; i < count; ++i) out += ToggleAt(i)->IsOn() ? '1' : '0';
        return out;
    }
    // Replaces the page callback with one that records "Page2+" / "Page0-".
    void Record() {
        _group->SetOnTabChanged([this](engine::GameObject* page, bool selected) {
            _calls.push_back(page->Name() + (selected ? "+" : "-"));
        });
    }

    engine::GameObject* _root = nullptr;
    ToggleTabGroup* _group = nullptr;
    std::vector<std::string> _calls;
    std::vector<std::string> _errors;
    int _logHook = 0;
};

TEST_F(ToggleTabGroupTest, StartIndexSelectsItsTabAndHidesTheOthers) {
    struct Case {
        int startIndex;
        int selected;
        const char* shown;
    };
    const Case cases[] = {{0, 0, "100"}, {1, 1, "010"}, {2, 2, "001"}, {7, 2, "001"}, {-3, 0, "100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startIndex);
        Make(3, 3, c.startIndex);
        EXPECT_EQ(_group->SelectedIndex(), c.selected);
        EXPECT_EQ(Shown(3), c.shown);
        EXPECT_EQ(On(3), c.shown);
        engine::World::DestroyImmediate(_root);
    }
    EXPECT_TRUE(_errors.empty());
}

TEST_F(ToggleTabGroupTest, ChangingTabHidesTheOldPageBeforeShowingTheNew) {
    Make(3, 3);
    Record();
    Click(ToggleAt(2));
    EXPECT_EQ(_calls, (std::vector<std::string>{"Page0-", "Page2+"}));
    EXPECT_EQ(_group->SelectedIndex(), 2);
    EXPECT_EQ(On(3), "001");

    // A toggle switched on from code changes the tab the same way; the default
    // callback is gone, so the pages stay as the recording callback left them.
    _calls.clear();
    ToggleAt(1)->SetIsOn(true);
    EXPECT_EQ(_calls, (std::vector<std::string>{"Page2-", "Page1+"}));
    EXPECT_EQ(On(3), "010");
}

TEST_F(ToggleTabGroupTest, DefaultCallbackShowsOnlyTheSelectedPage) {
    Make(3, 3);
    Click(ToggleAt(1));
    EXPECT_EQ(Shown(3), "010");
    Click(ToggleAt(2));
    EXPECT_EQ(Shown(3), "001");
}

TEST_F(ToggleTabGroupTest, SelectedTabCannotBeSwitchedOff) {
    Make(3, 3, 1);
    Record();
    Click(ToggleAt(1));           // the player taps the selected tab
    ToggleAt(1)->SetIsOn(false);  // or code tries to switch it off
    ToggleAt(1)->SetIsOn(true);   // no real change: the toggle raises nothing
    EXPECT_TRUE(ToggleAt(1)->IsOn());
    EXPECT_EQ(_group->SelectedIndex(), 1);
    EXPECT_TRUE(_calls.empty());
    EXPECT_EQ(Shown(3), "010");
}

TEST_F(ToggleTabGroupTest, FewerPagesThanTogglesLogsAndWiresNothing) {
    Make(3, 2);
    EXPECT_EQ(_errors, std::vector<std::string>{"ToggleTabGroup: tabs count less than toggles count"});
    EXPECT_EQ(_group->SelectedIndex(), -1);
    EXPECT_TRUE(_group->Tabs().empty());
    Click(ToggleAt(1));
    EXPECT_EQ(_group->SelectedIndex(), -1);
    EXPECT_EQ(Shown(2), "11");  // pages left as the scene made them
}

TEST_F(ToggleTabGroupTest, PagesBeyondTheTogglesAreLeftAlone) {
    Make(2, 3);
    EXPECT_EQ(_group->Tabs().size(), 2u);
    Click(ToggleAt(1));
    EXPECT_EQ(Shown(3), "011");
    Page(2)->SetActive(false);
    Click(ToggleAt(0));
    EXPECT_EQ(Shown(3), "100");
}

TEST_F(ToggleTabGroupTest, GroupWithoutTogglesDoesNothing) {
    Make(0, 2);
    EXPECT_EQ(_group->SelectedIndex(), -1);
    EXPECT_TRUE(_errors.empty());
    EXPECT_EQ(Shown(2), "11");
}

TEST_F(ToggleTabGroupTest, ListenersChangingDuringADispatchAreSafe) {
    Make(3, 3);
    // The page callback replaces itself while it runs; the replacement is used from
    // the next call on.
    _group->SetOnTabChanged([this](engine::GameObject* page, bool selected) {
        _calls.push_back("first " + page->Name() + (selected ? "+" : "-"));
        _group->SetOnTabChanged([this](engine::GameObject* p, bool s) {
            _calls.push_back("second " + p->Name() + (s ? "+" : "-"));
        });
    });
    // Another listener of the toggle removes itself and adds one more during the
    // dispatch that also runs the group's handler.
    engine::Subscription late;
    engine::Subscription once = ToggleAt(2)->OnValueChanged.Add([&](bool) {
        once.Remove();
        late = ToggleAt(2)->OnValueChanged.Add([this](bool on) { _calls.push_back(on ? "late on" : "late off"); });
    });
    Click(ToggleAt(2));
    EXPECT_EQ(_calls, (std::vector<std::string>{"first Page0-", "second Page2+"}));
    _calls.clear();
    Click(ToggleAt(0));
    EXPECT_EQ(_calls, (std::vector<std::string>{"second Page2-", "late off", "second Page0+"}));
    EXPECT_EQ(_group->SelectedIndex(), 0);
}

}  // namespace
