// Scene changes through the fading overlay: refusals while it shows, the caller's
// action, the advertisement on every eighth load, and a failing action.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "app/loading.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/services/video_ads.h"
#include "tests/app/app_fixture.h"
#include "tests/support/log_capture.h"

namespace {

class LoadingTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterGameTypes();
        // The lambda copies the pointer, since the loop variable is gone when the builder runs.
        // The string literal it points to lives as long as the program.
        for (const char* name : {"A", "B"})
            engine::SceneManager::RegisterBuilder(name, [name] { engine::GameObject::Create(std::string("in ") + name); });
        // Goes straight to the scene without the overlay, which is why FadeTime can still be zero
        // when a test begins.
        engine::SceneManager::LoadSceneNow("A");
        engine::VideoAds::Configure("video", {true, engine::AdResult::Finished, 0.0f});
    }
    // One whole load: requested, faded in and out again.
    void LoadAndWait(const std::string& scene, std::function<void()> action = {}) {
        // The wait is bounded, so an overlay that hangs fails the test instead of blocking it. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        Loading::Load(scene, std::move(action));
        ASSERT_TRUE(StepUntil([] { return !Loading::IsVisible(); }, 3.0)) << "the overlay never hid";
        Step(2);  // the advertisement placeholder of this load ends
    }
};

TEST_F(LoadingTest, FadeTimeIsZeroUntilTheOverlayExists) {
    EXPECT_EQ(Loading::FadeTime(), 0.0f);
    LoadAndWait("B");
    EXPECT_FLOAT_EQ(Loading::FadeTime(), 0.25f);
    EXPECT_EQ(engine::SceneManager::ActiveScene(), "B");
    EXPECT_EQ(Loading::PrevSceneName(), "A");
}

// Loads by build index reach the scene of that place in the list; the index of the
// scene a load left is kept beside its name.
TEST_F(LoadingTest, LoadsByBuildIndexAndRemembersThePreviousIndex) {
    EXPECT_EQ(Loading::SceneNames().front(), FirstSceneName());
    // Looked up by name, so the test does not depend on where the two scenes stand in the list.
    const std::int32_t menu = Loading::SceneIndexOf("Menu"), game = Loading::SceneIndexOf("Game");
    ASSERT_GE(menu, 0);
    ASSERT_GE(game, 0);
    // Stand-ins for the real scenes, taken away again whatever happens below.
    struct Builders {
        Builders() {
            for (const char* name : {"Menu", "Game"})
                engine::SceneManager::RegisterBuilder(name, [name] { engine::GameObject::Create(std::string("in ") + name); });
        }
        ~Builders() {
            for (const char* name : {"Menu", "Game"}) engine::SceneManager::RegisterBuilder(name, {});
        }
    } builders;
    EXPECT_EQ(Loading::PrevSceneIndex(), 0);
    struct Case {
        std::int32_t index;
        const char* scene;
        const char* prevName;
        std::int32_t prevIndex;
    };
    // Each row starts where the one before ended. A is not in the list, so leaving it gives index
    // -1 beside the name "A"; after that the previous index is the one just loaded.
    for (const Case& c : {Case{menu, "Menu", "A", -1}, Case{game, "Game", "Menu", menu}, Case{menu, "Menu", "Game", game}}) {
        Loading::Load(c.index);
        ASSERT_TRUE(StepUntil([] { return !Loading::IsVisible(); }, 3.0));
        Step(2);
        EXPECT_EQ(engine::SceneManager::ActiveScene(), c.scene);
        EXPECT_EQ(Loading::PrevSceneName(), c.prevName);
        EXPECT_EQ(Loading::PrevSceneIndex(), c.prevIndex) << c.scene;
    }
    enginetest::LogCapture log;
    const std::int32_t counter = Loading::AdsCounter();
    // The two nearest indices outside the list: one below the first, and the size itself, one past
    // the last.
    for (std::int32_t bad : {-1, static_cast<std::int32_t>(Loading::SceneNames().size())}) {
        Loading::Load(bad);
        EXPECT_FALSE(Loading::IsVisible()) << bad;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no scene with build index"), 2);
    EXPECT_EQ(Loading::AdsCounter(), counter) << "a refused index loads nothing";
}

TEST_F(LoadingTest, ActionRunsBeforeTheNewSceneExists) {
    bool sawOldScene = false;
    // Looks at the world from inside the action: A's object must still be there and B's not yet
    // built, so an action can still read from the scene being left.
    LoadAndWait("B", [&] { sawOldScene = engine::GameObject::Find("in A") && !engine::GameObject::Find("in B"); });
    EXPECT_TRUE(sawOldScene);
    EXPECT_NE(engine::GameObject::Find("in B"), nullptr);
}

TEST_F(LoadingTest, RequestsWhileVisibleAreDropped) {
    // The accepted action adds 1 and the others 100, so a final 1 proves both that the first ran
    // exactly once and that neither of the dropped ones ran.
    int actions = 0;
    Loading::Load("B", [&] { ++actions; });
    Loading::Load("A", [&] { actions += 100; });  // the same frame
    // Stops as soon as B is active, while the overlay is still up, so that the third request falls
    // in that stretch.
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::ActiveScene() == "B"; }, 1.0));
    Loading::Load("A", [&] { actions += 100; });  // during the wait and fade-out
    ASSERT_TRUE(StepUntil([] { return !Loading::IsVisible(); }, 3.0));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(engine::SceneManager::ActiveScene(), "B");
    EXPECT_EQ(Loading::AdsCounter(), Loading::ADS_COUNTER_START + 1) << "dropped requests do not count";
}

TEST_F(LoadingTest, AdvertisementOnTheThirdEleventhAndNineteenthLoad) {
    std::vector<int> shownAt;
    // Odd loads go to B and even ones to A, so each load really changes the scene. Twenty loads
    // reach the chances at 3, 11 and 19 but not the next, at 27.
    for (int load = 1; load <= 20; ++load) {
        const int before = engine::VideoAds::ShownCount();
        LoadAndWait(load % 2 ? "B" : "A");
        if (engine::VideoAds::ShownCount() > before) shownAt.push_back(load);
    }
    EXPECT_EQ(shownAt, (std::vector<int>{3, 11, 19}));
}

// Load 3 is due an advertisement but none is ready. That chance lapses: making one ready before
// load 4 shows nothing until load 11.
TEST_F(LoadingTest, NoAdvertisementReadyStillCountsTheLoad) {
    engine::VideoAds::Configure("video", {false, engine::AdResult::Finished, 0.0f});
    for (int load = 1; load <= 3; ++load) LoadAndWait(load % 2 ? "B" : "A");
    EXPECT_EQ(engine::VideoAds::ShownCount(), 0);
    engine::VideoAds::Configure("video", {true, engine::AdResult::Finished, 0.0f});
    for (int load = 4; load <= 10; ++load) LoadAndWait(load % 2 ? "B" : "A");
    EXPECT_EQ(engine::VideoAds::ShownCount(), 0) << "the next chance is the eleventh load";
    LoadAndWait("B");
    EXPECT_EQ(engine::VideoAds::ShownCount(), 1);
}

TEST_F(LoadingTest, ThrowingActionDoesNotLeaveTheOverlayStuck) {
    enginetest::LogCapture log;
    // The exception has to be logged once and go no further: the scene still changes, the overlay
    // still hides, and the next load is taken.
    Loading::Load("B", [] { throw std::runtime_error("hand-over failed"); });
    ASSERT_TRUE(StepUntil([] { return !Loading::IsVisible(); }, 3.0));
    EXPECT_EQ(log.Count(engine::LogLevel::Exception, "hand-over failed"), 1);
    EXPECT_EQ(engine::SceneManager::ActiveScene(), "B");
    bool ran = false;
    LoadAndWait("A", [&] { ran = true; });
    EXPECT_TRUE(ran) << "the next load is accepted";
}

TEST_F(LoadingTest, OverlaySurvivesTheSceneChange) {
    LoadAndWait("B");
    LoadAndWait("A");
    // Counted among the world's roots after two loads. None would mean the overlay went away with
    // a scene, two that each load made its own.
    int overlays = 0;
    for (engine::GameObject* root : engine::World::Get().Roots())
        if (root->GetComponent<Loading>()) ++overlays;
    EXPECT_EQ(overlays, 1);
}

}  // namespace
