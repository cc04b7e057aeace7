// The end of a run on the phone and tablet screens: with a new record and a goal paid
// (or on a custom level, without a goal), the final text, the goal banner (grown once it
// has paid), the coins box, the score panel and the result rows each keep to a place of
// their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "foundation/custom_level/custom_level.h"
#include "engine/host/host.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "gameplay/run/end_screen.h"
#include "gameplay/run/score_panel.h"
#include "tests/gameplay/run/run_fixture.h"

namespace runtest {
namespace {

using engine::GameObject;

/// A screen rectangle in output pixels, y up.
struct Box {
    float left, bottom, right, top;
};

Box BoxOf(const GameObject& object) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    if (!rect) return box;
    for (const glm::vec3& corner : rect->WorldCorners()) {
        box.left = std::min(box.left, corner.x);
        box.right = std::max(box.right, corner.x);
        box.bottom = std::min(box.bottom, corner.y);
        box.top = std::max(box.top, corner.y);
    }
    return box;
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

/// The first object of that name below `root`, inactive ones included.
GameObject* Find(GameObject& root, const std::string& name) {
    GameObject* found = nullptr;
    root.VisitDepthFirst(true, [&](const GameObject& o) {
        if (o.Name() == name) found = const_cast<GameObject*>(&o);
        return found == nullptr;
    });
    return found;
}

class EndLayoutTest : public RunSceneTest {
protected:
    void Open(int width, int height) {
        engine::HostOptions options;
        options.headless = true;
        options.width = width;
        options.height = height;
        _host.reset();
        _host = std::make_unique<engine::Host>(options);
    }
    void TearDown() override {
        _host.reset();
        RunSceneTest::TearDown();
    }

    std::unique_ptr<engine::Host> _host;
};

TEST_F(EndLayoutTest, EndOfARunLeavesEveryPanelItsOwnPlace) {
    struct Case {
        int width, height;
        bool custom;  // no goal banner, and the result rows stand 75 higher
    } cases[] = {{1280, 720, false}, {1440, 1080, false}, {1920, 1080, false}, {2340, 1080, false}, {1920, 1080, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.custom ? " custom level" : ""));
        // A first run on a fresh record each time: no level record, the first goal.
        Store::FinishWrites();
        std::filesystem::remove(Data().Path() / "player.gd");
        Restart();
        RegisterGameTypes();
        Open(c.width, c.height);
        StartGame();
        if (c.custom) App::CustomLevel = std::make_shared<CustomLevel>("Ramp Party");
        Game* game = LoadRun(c.custom ? "" : "Simple Stairs");
        ASSERT_NE(game, nullptr);
        // Meets the first goal ("Score 2000 points at once") and beats the empty record.
        game->GetScorePanel()->AddScore(2500, ScoreType::Regular);
        game->DollOnMoveEnd();
        ASSERT_TRUE(StepUntil([&] { return game->IsCompleted(); }, 5));
        // The banner pays, turns over to the next goal and stays grown.
        Step(60 * 5);
        GameObject* interface = nullptr;
        for (GameObject* root : engine::World::Get().Roots())
            if (root->Name() == "Interface") interface = root;
        ASSERT_NE(interface, nullptr);
        GameObject* finalText = Find(*interface, "EndCount");
        GameObject* end = Find(*interface, "EndScreen");
        ASSERT_TRUE(finalText && end);
        ASSERT_EQ(finalText->GetComponent<engine::TextLabel>()->Text,
                  c.custom ? "FLINGOUT COMPLETED" : "!!! NEW RECORD !!!");
        GameObject* banner = Find(*end, "Goal");
        GameObject* rows = Find(*end, "Stats");
        GameObject* coins = Find(*interface, "Coins");
        GameObject* score = Find(*interface, "ScorePanel");
        ASSERT_TRUE(banner && rows && coins && score);
        ASSERT_TRUE(coins->ActiveInHierarchy() && score->ActiveInHierarchy() && rows->ActiveInHierarchy());
        ASSERT_EQ(banner->ActiveInHierarchy(), !c.custom);
        if (!c.custom) {
            EXPECT_NEAR(banner->GetTransform().LocalScale().y, 1.25f, 1e-3f) << "the banner has paid";
        }

        std::vector<std::pair<const char*, GameObject*>> panels = {
            {"final text", finalText}, {"coins", coins}, {"score", score}, {"rows", rows}};
        if (!c.custom) panels.emplace_back("goal banner", banner);
        for (size_t i = 0; i < panels.size(); ++i)
            for (size_t j = i + 1; j < panels.size(); ++j)
                EXPECT_FALSE(Overlap(BoxOf(*panels[i].second), BoxOf(*panels[j].second)))
                    << panels[i].first << " meets " << panels[j].first;
        for (const auto& [name, object] : panels) {
            const Box box = BoxOf(*object);
            EXPECT_TRUE(box.left >= 0 && box.bottom >= 0 && box.right <= c.width && box.top <= c.height)
                << name << " runs off the screen";
        }
    }
}

}  // namespace
}  // namespace runtest
