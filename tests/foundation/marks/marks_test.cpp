/*
 * Checks the named counters of MarksManager and the Mark component that shows one of them as a
 * badge. A count is stored for a path of names, and a name's total is the sum over the paths that
 * contain it. Changes go out through MarkChanged, which the fixture records as "name=count"
 * strings and which Mark listens to as well.
 */
#include "foundation/marks/mark.h"

#include <gtest/gtest.h>

#include "foundation/marks/marks_manager.h"
#include "tests/foundation/fake_label.h"
#include "tests/support/engine_fixture.h"

namespace {

class MarksTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MarksManager::Reset();
        events.clear();
        token = MarksManager::MarkChanged().Add([this](const std::string& name, int count) {
            events.push_back(name + "=" + std::to_string(count));
        });
    }
    void TearDown() override {
        // The handler captures this fixture while the event is static, so it must be gone before
        // the fixture is.
        token.Remove();
        MarksManager::Reset();
        EngineTest::TearDown();
    }
    std::vector<std::string> events;
    engine::Subscription token;
};

TEST_F(MarksTest, CountsAreSummedOverPaths) {
    MarksManager::SetMark(2, {"screen", "tab"});
    MarksManager::SetMark(1, {"screen", "goals"});
    EXPECT_EQ(MarksManager::GetMarkCount("screen"), 3);
    EXPECT_EQ(MarksManager::GetMarkCount("tab"), 2);
    EXPECT_EQ(MarksManager::GetMarkCount("goals"), 1);
    EXPECT_EQ(MarksManager::GetMarkCount("Screen"), 0);
    events.clear();
    // Only the path ending in tab drops to 0, so screen falls from 2 + 1 to 1. Events follow the
    // path from the outer name inwards.
    MarksManager::ClearMark("tab");
    EXPECT_EQ(MarksManager::GetMarkCount("screen"), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"screen=1", "tab=0"}));
}

TEST_F(MarksTest, SameCountRaisesNothingAndOtherOuterNamesOnlyChangeTheCount) {
    MarksManager::SetMark(2, {"a", "x"});
    events.clear();
    MarksManager::SetMark(2, {"a", "x"});
    EXPECT_TRUE(events.empty());
    // The last name identifies the path, so this updates the stored a/x and leaves its names
    // alone. The events use the names passed in: b is in no stored path and reports 0, x reports
    // 5, and a gets no event although its total is now 5.
    MarksManager::SetMark(5, {"b", "x"});
    EXPECT_EQ(MarksManager::Paths()[0].Marks, (std::vector<std::string>{"a", "x"}));
    EXPECT_EQ(MarksManager::GetMarkCount("a"), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"b=0", "x=5"}));
}

TEST_F(MarksTest, OverloadsZeroEmptyAndNegative) {
    MarksManager::SetMark(std::vector<std::string>{"one"});
    EXPECT_EQ(MarksManager::GetMarkCount("one"), 1);
    MarksManager::SetMark(false, {"one"});
    EXPECT_EQ(MarksManager::GetMarkCount("one"), 0);
    MarksManager::SetMark(true, {"two"});
    EXPECT_TRUE(MarksManager::GetMark("two"));
    MarksManager::SetMark(3, {});
    // A negative count is stored as given, but GetMark is true only for a total above zero.
    MarksManager::SetMark(-4, {"neg"});
    EXPECT_EQ(MarksManager::GetMarkCount("neg"), -4);
    EXPECT_FALSE(MarksManager::GetMark("neg"));
    events.clear();
    MarksManager::ClearMark("nothing");
    EXPECT_TRUE(events.empty());
}

TEST_F(MarksTest, HandlersMayChangeMarksWhileDispatching) {
    auto again = MarksManager::MarkChanged().Add([](const std::string& name, int count) {
        // Called while the outer event is still being sent. The nested clear raises outer again
        // with 0, and the test for 1 stops it from recursing.
        if (name == "outer" && count == 1) MarksManager::ClearMark("inner");
    });
    MarksManager::SetMark(1, {"outer", "inner"});
    EXPECT_EQ(MarksManager::GetMarkCount("outer"), 0);
}

TEST_F(MarksTest, BadgeFollowsItsName) {
    auto* object = engine::GameObject::Create("button");
    object->SetActive(false);
    auto* badge = engine::GameObject::Create("badge", object);
    auto* label = badge->AddComponent<foundationtest::FakeLabel>();
    auto* mark = object->AddComponent<Mark>();
    mark->SetBadge(badge);
    mark->SetCountLabel(label);
    mark->SetMarkName("shop");
    object->SetActive(true);
    // With no mark set, activation hides the badge and leaves the label unwritten.
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_EQ(label->SetCount, 0);

    MarksManager::SetMark(3, {"menu", "shop"});
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(label->Text, "3");
    EXPECT_TRUE(mark->IsChecked());

    // While inactive the component misses the change to 4, so it has to read the current count
    // when it is enabled.
    object->SetActive(false);
    MarksManager::SetMark(4, {"menu", "shop"});
    object->SetActive(true);  // catches up when enabled
    EXPECT_EQ(label->Text, "4");

    // Clearing by the inner name empties the whole menu/shop path, so menu falls to 0 too.
    mark->Clear();
    EXPECT_EQ(MarksManager::GetMarkCount("menu"), 0);
    EXPECT_FALSE(badge->ActiveSelf());
}

TEST_F(MarksTest, ClearWithoutASeenCountDoesNothing) {
    auto* object = engine::GameObject::Create("button");
    object->SetActive(false);  // not created yet: not listening
    auto* mark = object->AddComponent<Mark>();
    mark->SetMarkName("quiet");
    MarksManager::SetMark(2, {"quiet"});
    // Clear acts only on a count the component has itself seen; this one has seen none, so the 2
    // stays.
    mark->Clear();
    EXPECT_EQ(MarksManager::GetMarkCount("quiet"), 2);
}

TEST_F(MarksTest, DestroyedBadgeNoLongerListens) {
    auto* object = engine::GameObject::Create("button");
    auto* mark = object->AddComponent<Mark>();
    mark->SetMarkName("gone");
    engine::World::DestroyImmediate(object);
    MarksManager::SetMark(1, {"gone"});  // must not reach the freed component
    SUCCEED();
}

}  // namespace
