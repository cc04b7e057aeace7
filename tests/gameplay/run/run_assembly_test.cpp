// A run built from a run record below a top object, with no run controller live: what
// the replay viewer does to show a recorded run again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "foundation/flingout/flingout_data.h"
#include "gameplay/doll/doll.h"
#include "gameplay/level/level.h"
#include "gameplay/level/prop.h"
#include "gameplay/run/run_assembly.h"
#include "gameplay/run/run_context.h"
#include "gameplay/vehicle/vehicle.h"
#include "tests/gameplay/run/run_fixture.h"

namespace {

using engine::GameObject;

// Works on the real catalogues and a fresh player record but never calls LoadRun, so the tests
// build their runs by hand.
class RunAssemblyTest : public runtest::RunSceneTest {
protected:
    void SetUp() override {
        RunSceneTest::SetUp();
        // Builds the shop catalogues first; the case with an unknown doll reads its expected name
        // from the first entry of the doll catalogue.
        StartGame();
    }
};

TEST_F(RunAssemblyTest, RecordedRunIsRebuiltUnderTheTopWithTheReplayNames) {
    struct Case {
        const char* doll;
        const char* vehicle;
        std::vector<std::string> props;
        const char* expectedDoll;   // a doll not in the game: the first one stands in
        bool expectVehicle;         // a vehicle not in the game: on foot
    };
    // Empty names among the props hold their place: in the first case "Bomb Turrel" stays at index
    // 2 and the second "Big Ramp" at index 4.
    const Case cases[] = {
        {"Simple", "Bike", {"Big Ramp", "", "Bomb Turrel", "", "Big Ramp"}, "Simple", true},
        {"No Such Doll", "No Such Car", {}, nullptr, false},
        {"Big", "", {"", "Big Ramp"}, "Big", false},
    };
    for (const Case& c : cases) {
        GameObject* top = GameObject::Create("Replay");
        FlingoutData record(c.doll, "Simple Stairs", 0, c.vehicle, c.props, 1234);
        const AssembledRun run = RunAssembly::FromRecord(record, nullptr, *top, nullptr);
        // Looked at after the assembly, so it also shows that building the run installs no
        // controller of its own.
        ASSERT_EQ(RunContext::Current(), nullptr) << "no run controller was needed";

        ASSERT_NE(run.RunDoll, nullptr) << c.doll;
        EXPECT_EQ(run.RunDoll->Owner().Name(), "Doll");
        EXPECT_EQ(run.RunDoll->Owner().Parent(), top);
        EXPECT_EQ(run.RunDoll->Name(), c.expectedDoll ? c.expectedDoll : ShopCatalogues::Dolls().begin()->first);
        ASSERT_NE(run.RunLevel, nullptr);
        EXPECT_EQ(run.RunLevel->Owner().Parent(), top);
        EXPECT_EQ(run.RunVehicle != nullptr, c.expectVehicle) << c.vehicle;

        const size_t places = run.RunLevel->PropPlaceholders.size();
        // The level sets the size, not the record: the second case brings no prop names and the
        // third brings two, yet both expect an entry for every placeholder.
        ASSERT_EQ(run.Props.size(), places) << "one entry per placeholder, whatever the record held";
        for (size_t i = 0; i < places; ++i) {
            // The bounds check has to come first, since the level may have more placeholders than
            // the record has names; places past the end count as not chosen.
            const bool chosen = i < c.props.size() && !c.props[i].empty();
            ASSERT_EQ(run.Props[i].Get() != nullptr, chosen) << i;
            if (chosen) {
                // The number is the placeholder's index, not a count of the props built: "Bomb
                // Turrel" becomes "prop2" although only one prop comes before it.
                EXPECT_EQ(run.Props[i]->Owner().Name(), "prop" + std::to_string(i));
                EXPECT_EQ(run.Props[i]->Owner().Parent(), top);
            }
        }
        // The doll, level and props hang below the top object, so destroying it clears the run;
        // the step follows before the next case creates its own "Replay".
        engine::World::Get().Destroy(top);
        Step();
    }
}

}  // namespace
