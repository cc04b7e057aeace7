// Every level played from launch to rest in the run scene, as the game plays it: the doll
// comes to rest within a minute of game time, the run scores, and nothing runs wild.

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/doll/doll.h"
#include "gameplay/level/level.h"
#include "gameplay/level/prop_placeholder.h"
#include "gameplay/run/score_panel.h"
#include "tests/gameplay/run/run_fixture.h"

namespace {

// Plays the levels headless through the run scene, first on foot and in the Jeep, then with a prop
// on each placeholder. Both tests put their choices into the static fields of Game before LoadRun,
// because the scene's set-up happens inside that call. They then step frames until the run
// completes or 63 seconds of game time have passed, and expect a score above zero. The first test
// also samples the bodies on the way for broken or far-off positions. The second takes an index
// into this array, and the same index turns the prop catalogue.
const char* const Levels[] = {"Simple Stairs", "Slide Down", "Straight Line", "Rabbit's Hole", "Big Stairs",
                              "Big Slide Down", "Fun Fans", "Let's Dance", "Monster's Jaws", "Pinball",
                              "Meteor Shower", "Pendulums vs Fans", "Arrows Shower", "Saws", "Choose your Path",
                              "3 Holes", "ZigZag", "Stairs and Holes"};

/// A level and the vehicle ridden ("" on foot).
using RunCase = std::tuple<const char*, const char*>;

// The first base clears the static choices of Game before and after each case, so a vehicle or
// launch power set by one case does not reach the next.
class LevelRunTest : public runtest::RunSceneTest, public ::testing::WithParamInterface<RunCase> {};

/// How far from the start anything may get: every level is walled in well within it.
constexpr float WorldReach = 400.0f;

TEST_P(LevelRunTest, DollRestsScoresAndEverythingStaysInTheLevel) {
    const auto [levelName, vehicle] = GetParam();
    StartGame();
    Game::_vehicleName = vehicle;
    // Full power, the top of the 0 to 1 range. It has to be set before LoadRun, whose three steps
    // already include the scripted launch; that is why the doll can be asserted to be simulating
    // below.
    Game::LaunchWhenReady = 1.0f;
    Game* game = LoadRun(levelName);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->GetLevel(), nullptr);
    ASSERT_EQ(game->GetLevel()->Name, levelName);
    // The first character tells an empty name from a real one: "" expects no vehicle and "Jeep"
    // expects one. A vehicle that failed to build stops the case here instead of passing as a run
    // on foot.
    ASSERT_EQ(game->GetVehicle() != nullptr, *vehicle != 0);
    ASSERT_TRUE(game->GetDoll() && game->GetDoll()->IsSimulating());

    const double start = engine::Time::GameTime();
    int frames = 0;
    // A minute for the motion and 3 seconds for the countdown, which starts only once the doll
    // rests and must finish before IsCompleted turns true.
    while (!game->IsCompleted() && engine::Time::GameTime() - start < 60.0 + 3.0) {
        Step(1);
        // Bodies are looked at on frames 30, 60, 90 and so on, since one pass searches the whole
        // scene.
        if (++frames % 30 != 0) continue;
        for (engine::GameObject* root : engine::World::Get().Roots())
            for (auto* body : root->GetComponentsInChildren<engine::Rigidbody>()) {
                glm::vec2 p = body->Position();
                // Comes before the distance check, so a NaN or infinite coordinate is reported as
                // such and not as a body that went too far.
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << body->Owner().Name();
                ASSERT_LT(glm::length(p), WorldReach) << body->Owner().Name() << " at " << p.x << ", " << p.y;
            }
    }
    EXPECT_TRUE(game->IsCompleted()) << "the doll is still moving after a minute";
    EXPECT_GT(game->GetScorePanel()->Score(), 0);
}

const char* const PropNames[] = {"Brick Wall",    "Cinder Brick Wall", "Small Ramp",         "Medium Ramp", "Big Ramp",
                                 "Steam",         "Arrow Turrel",      "Bomb Turrel",        "Sticky Bomb Turrel",
                                 "Rocket Turrel", "Saw",               "Speed Boost",        "TNT Wall"};

class PropsRunTest : public runtest::RunSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(PropsRunTest, PropOnEveryPlaceholderAndTheRunStillEndsAtRest) {
    const int index = GetParam();
    const std::string levelName = Levels[index];
    StartGame();
    // Count the level's places, then choose a prop for each, taking turns through the catalogue.
    Game* game = LoadRun(levelName);
    ASSERT_NE(game, nullptr);
    // The number of places is known only from a loaded level, hence the first load. Nothing is
    // launched in it, as LaunchWhenReady is still unset.
    const size_t places = game->GetLevel()->PropPlaceholders.size();
    Game::_propNames.clear();
    // Level 5 starts at 15 % 13 = 2, "Small Ramp", and goes on with "Medium Ramp". The step of 3
    // shares no factor with the 13 props, so the first 13 levels each start with a different one.
    for (size_t i = 0; i < places; ++i) Game::_propNames.push_back(PropNames[(index * 3 + i) % std::size(PropNames)]);
    Game::_propNamesSet = true;
    Game::LaunchWhenReady = 1.0f;
    // The second load builds the scene again with the props chosen, so the pointer from the first
    // load must be replaced.
    game = LoadRun(levelName);
    ASSERT_NE(game, nullptr);
    for (size_t i = 0; i < places; ++i) {
        // The number in the object's name ties the prop to its placeholder: "prop0" belongs to
        // place 0.
        engine::Transform* prop = game->GetTransform().Find("prop" + std::to_string(i));
        ASSERT_NE(prop, nullptr) << Game::_propNames[i];
        glm::vec3 spot = game->GetLevel()->PropPlaceholders[i]->GetTransform().Position();
        EXPECT_NEAR(prop->Position().x, spot.x, 1e-3f);
    }
    const double start = engine::Time::GameTime();
    while (!game->IsCompleted() && engine::Time::GameTime() - start < 63.0) Step(1);
    EXPECT_TRUE(game->IsCompleted()) << "the doll is still moving after a minute";
    EXPECT_GT(game->GetScorePanel()->Score(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PropsRunTest, ::testing::Range(0, static_cast<int>(std::size(Levels))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "Rabbit's Hole" becomes "RabbitsHoleWithProps".
                             for (char c : std::string(Levels[info.param]))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name + "WithProps";
                         });

// Builds a name that is valid and differs for each pair: "Big Stairs" gives "BigStairsOnJeep" with
// the vehicle and "BigStairsOnFoot" when the vehicle is empty.
std::string CaseName(const ::testing::TestParamInfo<RunCase>& info) {
    std::string name;
    for (char c : std::string(std::get<0>(info.param)) + "On" + (*std::get<1>(info.param) ? std::get<1>(info.param) : "Foot"))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

// Each of the 18 levels is paired with both rides, which makes 36 cases.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelRunTest, ::testing::Combine(::testing::ValuesIn(Levels), ::testing::Values("", "Jeep")),
                         CaseName);

}  // namespace
