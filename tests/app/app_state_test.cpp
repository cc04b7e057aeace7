// Colour tables, badge counts, replay order, level colouring and panel slides.
#include <gtest/gtest.h>

#include "app/app.h"
#include "foundation/custom_level/custom_level.h"
#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/base/files.h"
#include "engine/nrbf/serializer.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/game_data/game_library.h"
#include "gameplay/effects/particle_element.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/hazards/bouncy.h"
#include "gameplay/level/ground.h"
#include "tests/app/app_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/dialogs/message_box.h"

namespace {

using apptest::Store;

// Adds nothing to AppTest, so a test that does not call App::Init itself works on the state
// Restart leaves behind.
class AppStateTest : public apptest::AppTest {};

TEST_F(AppStateTest, GroundColoursAreTheBackgroundLessOneHundred) {
    // Must hold before the indexing below: the loop reads entries 0 to 8.
    ASSERT_EQ(App::BackGroundColors().size(), 9u);
    EXPECT_EQ(App::BackGroundColors()[2], engine::Color::FromBytes(150, 175, 200));
    EXPECT_EQ(App::GroundColors()[6], engine::Color::FromBytes(100, 75, 50));
    for (int i = 0; i < 9; ++i) {
        const engine::Color b = App::BackGroundColors()[i], g = App::GroundColors()[i];
        // Compared as bytes because the channels are stored as floats, where a difference of
        // 100/255 would not be exact. Background 2 has red 150, so its ground has red 50.
        EXPECT_EQ(engine::Color::ToByte(b.r) - 100, engine::Color::ToByte(g.r)) << i;
        EXPECT_EQ(engine::Color::ToByte(b.b) - 100, engine::Color::ToByte(g.b)) << i;
        // Alpha is exempt from the subtraction: ground stays fully opaque.
        EXPECT_EQ(g.a, 1.0f);
    }
}

// The cheapest levels are free (bought from the start) and never counted; an item
// whose price equals the balance is.
TEST_F(AppStateTest, AvailableCountsReadTheCoinsNow) {
    App::Init();
    const ShopCatalogue& levels = App::Levels();
    ASSERT_GE(levels.Count(), 3);
    const std::int32_t third = levels.Items()[2].second;
    struct Case {
        std::int32_t coins;
        std::int32_t expected;
    };
    // Counted by price and not by position, so the catalogue's order does not matter; the lower
    // bound of 1 leaves out the free levels.
    std::int32_t affordableAtThird = 0;
    for (const auto& [name, price] : levels)
        if (price >= 1 && price <= third) ++affordableAtThird;
    // With prices 0, 50 and 100, third is 100 and affordableAtThird is 2: no coins give 0, 99
    // coins give 1 and 100 coins give 2. The middle case relies on exactly one level having the
    // third price.
    for (const Case c : {Case{0, 0}, Case{third - 1, affordableAtThird - 1}, Case{third, affordableAtThird}}) {
        // The balance changes through the store between the calls, so a count remembered from an
        // earlier case would fail the next one.
        Store::Save([&](PlayerData& data) { data.SetCoins(c.coins); });
        EXPECT_EQ(App::GetAvailableLevelsCount(), c.expected) << c.coins;
    }
    // An owned level leaves the count, whatever the balance, which puts the result one below the
    // last case.
    Store::Save([&](PlayerData& data) { data.BuyItem(levels.Items()[2].first); });
    EXPECT_EQ(App::GetAvailableLevelsCount(), affordableAtThird - 1);
}

TEST_F(AppStateTest, ReplaysSortOldestFirstAndRecordlessOnesLast) {
    // Sorting before anything was added must be harmless and leave the list empty.
    App::SortReplaysData();
    EXPECT_TRUE(App::ReplaysData().empty());
    auto record = [](std::int64_t ticks) {
        auto data = std::make_shared<FlingoutData>();
        engine::nrbf::DateTime time;
        time.Ticks = ticks;
        // Time() gives only const access, so the helper writes the ticks through a cast pointer to
        // the record's own field.
        engine::nrbf::DateTime* target = const_cast<engine::nrbf::DateTime*>(&data->Time());
        *target = time;
        return data;
    };
    App::AddReplayData("late", record(300));
    // The null record goes in second, so its last place can only come from the sort, which must
    // not read a time from it.
    App::AddReplayData("broken", nullptr);
    App::AddReplayData("early", record(100));
    App::AddReplayData("middle", record(200));
    App::SortReplaysData();
    std::vector<std::string> names;
    for (const auto& [name, data] : App::ReplaysData()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"early", "middle", "late", "broken"}));
}

// The opposite direction to the replays: ticks 300, 200, 100 here, while the replays run 100, 200,
// 300. Null entries come last in both.
TEST_F(AppStateTest, CustomLevelsSortNewestFirstAndMissingOnesLast) {
    auto level = [](const char* name, std::int64_t ticks) {
        auto info = std::make_shared<CustomLevel>();
        info->Name = name;
        info->Time = DateTime(ticks, DateTimeKind::Utc);
        return info;
    };
    auto& levels = App::CustomLevels();
    levels = {level("old", 100), nullptr, level("new", 300), level("middle", 200)};
    App::SortCustomLevelsInfos();
    std::vector<std::string> names;
    // Both layers can be empty: the entry itself may be null, and Name is an optional within it.
    for (const auto& info : levels) names.push_back(info ? info->Name.value_or("") : "(none)");
    EXPECT_EQ(names, (std::vector<std::string>{"new", "middle", "old", "(none)"}));
}

// Starts the application and selects background 3 and ground 5. The indices differ, so a piece
// painted from the wrong setting or the wrong table shows up in the comparisons.
class LevelColorsTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        App::Init();
        App::GetDeviceData()->BackGroundColor.SetValue(3);
        App::GetDeviceData()->GroundColor.SetValue(5);
    }
    // Builds one sprite object, with Ground and Bouncy as optional markers; these components, not
    // the object's name, tell the level's pieces apart. The returned pointer is not owned by the
    // caller.
    static engine::SpriteRenderer* Piece(const std::string& name, engine::GameObject* parent, bool ground,
                                         bool bouncy = false) {
        auto* object = engine::GameObject::Create(name, parent);
        auto* sprite = object->AddComponent<engine::SpriteRenderer>();
        if (ground) object->AddComponent<Ground>();
        if (bouncy) object->AddComponent<Bouncy>();
        return sprite;
    }
};

TEST_F(LevelColorsTest, PaintsCameraGroundAndFloorButNotBouncers) {
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    auto* level = engine::GameObject::Create("Level");
    engine::SpriteRenderer* ground = Piece("ground", level, true);
    // Carries Ground as well as Bouncy, so it shows that Bouncy takes precedence and keeps the
    // sprite's own tint.
    engine::SpriteRenderer* bouncer = Piece("bouncer", level, true, true);
    engine::SpriteRenderer* decoration = Piece("decoration", level, false);
    // Has no Ground component and does not lie below the level, yet it is expected to get the
    // ground colour, unlike the decoration inside the level.
    engine::SpriteRenderer* floor = Piece("floor", nullptr, false);
    engine::SpriteRenderer* off = Piece("switched off", level, true);
    // Ground drawn by a ShapeRenderer takes the colour in FillColor, where a sprite takes it in
    // Tint, so both renderer kinds need handling.
    auto* shape = engine::GameObject::Create("shaped ground", level);
    shape->AddComponent<Ground>();
    auto* shapeRenderer = shape->AddComponent<engine::ShapeRenderer>();
    // Switched off before the painting: inactive ground is passed over and keeps white, the tint
    // of an untouched sprite.
    off->Owner().SetActive(false);
    App::SetLevelColors(camera, level);
    const engine::Color g = App::GroundColors()[5];
    EXPECT_EQ(camera->BackgroundColor, App::BackGroundColors()[3]);
    EXPECT_EQ(ground->Tint, g);
    EXPECT_EQ(floor->Tint, g);
    EXPECT_EQ(bouncer->Tint, engine::Color::White());
    EXPECT_EQ(decoration->Tint, engine::Color::White());
    EXPECT_EQ(off->Tint, engine::Color::White());
    EXPECT_EQ(shapeRenderer->FillColor, g);
}

TEST_F(LevelColorsTest, EitherArgumentMayBeMissing) {
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    engine::SpriteRenderer* floor = Piece("floor", nullptr, false);
    // The floor exists here but stays white, because ground colours are applied only when a level
    // is given.
    App::SetLevelColors(camera, nullptr);
    EXPECT_EQ(camera->BackgroundColor, App::BackGroundColors()[3]);
    EXPECT_EQ(floor->Tint, engine::Color::White()) << "no level: only the camera";
    auto* level = engine::GameObject::Create("Level");
    engine::SpriteRenderer* ground = Piece("ground", level, true);
    App::SetLevelColors(nullptr, level);
    EXPECT_EQ(ground->Tint, App::GroundColors()[5]);
}

TEST_F(LevelColorsTest, OutOfRangeSettingsUseTheNearestColour) {
    // The setting is stored as 42 without complaint and limited only when the colour is looked up:
    // the table's last index is 8, so entry 8 is used.
    App::GetDeviceData()->BackGroundColor.SetValue(42);
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    App::SetLevelColors(camera, nullptr);
    EXPECT_EQ(camera->BackgroundColor, App::BackGroundColors()[8]);
}

TEST_F(AppStateTest, NullOrDisabled) {
    EXPECT_TRUE(App::IsNullOrDisabled(nullptr));
    auto* parent = engine::GameObject::Create("parent");
    auto* child = engine::GameObject::Create("child", parent);
    // The check takes a component and answers from the switch of the object that owns it.
    auto* sprite = child->AddComponent<engine::SpriteRenderer>();
    EXPECT_FALSE(App::IsNullOrDisabled(sprite));
    parent->SetActive(false);
    EXPECT_FALSE(App::IsNullOrDisabled(sprite)) << "only the object's own switch counts";
    child->SetActive(false);
    EXPECT_TRUE(App::IsNullOrDisabled(sprite));
}

TEST_F(AppStateTest, SlidesAwayThenBackFromTheSamePlace) {
    auto* panel = engine::GameObject::Create("panel");
    panel->GetTransform().SetPosition({100, 50, 0});
    App::TweenToRight(panel);
    // Waits on the switch and not on the position, because the finished slide puts the panel back
    // at (100, 50) and so leaves no trace there. The limit of 1.0 s allows 60 frames.
    StepUntil([&] { return !panel->ActiveSelf(); }, 1.0);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(panel->GetTransform().Position(), glm::vec3(100, 50, 0)) << "put back where the slide began";
    App::TweenFromBottom(panel, true);  // no overlay yet: no delay
    EXPECT_TRUE(panel->ActiveSelf());
    // The call itself moves the panel to its start, before any frame runs: 300 below its rest, 50
    // - 300 = -250.
    EXPECT_FLOAT_EQ(panel->GetTransform().Position().y, -250.0f);
    Step();
    EXPECT_GT(panel->GetTransform().Position().y, -250.0f) << "moving at once";
    // Together with the single step above this makes 61 frames, a little over a second, by which
    // time the slide must have settled.
    Step(60);
    EXPECT_NEAR(panel->GetTransform().Position().y, 50.0f, 1e-3);
    EXPECT_FLOAT_EQ(panel->GetTransform().Position().x, 100.0f);
}

// A slide started while another of the same panel runs keeps the panel's rest: in from
// the left half way through an in-slide, away half way through, and in again.
TEST_F(AppStateTest, SlideStartedDuringAnotherKeepsThePanelsPlace) {
    auto* panel = engine::GameObject::Create("panel");
    panel->GetTransform().SetPosition({100, 50, 0});
    App::TweenFromLeft(panel, true);
    Step(3);
    // Guards the test's premise: had the first slide already arrived, the next call would not
    // overlap it and the checks below would prove nothing.
    ASSERT_LT(panel->GetTransform().Position().x, 99.0f) << "still on its way";
    // This slide is vertical, yet x must also end at 100. Taking the panel's current place as its
    // rest would leave it short of 100 for good.
    App::TweenFromBottom(panel, true);
    Step(60);
    EXPECT_NEAR(panel->GetTransform().Position().x, 100.0f, 1e-3);
    EXPECT_NEAR(panel->GetTransform().Position().y, 50.0f, 1e-3);
    App::TweenToRight(panel);
    Step(5);
    ASSERT_GT(panel->GetTransform().Position().x, 101.0f) << "on its way out";
    // Replaces the away-slide before it ends. If that slide's ending still ran, it would switch
    // the panel off after this one had brought it back.
    App::TweenFromTop(panel, true);
    Step(60);
    EXPECT_TRUE(panel->ActiveSelf()) << "the away-slide that was cut short hides nothing";
    EXPECT_NEAR(panel->GetTransform().Position().x, 100.0f, 1e-3);
    EXPECT_NEAR(panel->GetTransform().Position().y, 50.0f, 1e-3);
}

// One damaged run record costs only its own replay, which is listed last marked as
// damaged (so it can still be deleted); a lone replay file is no saved replay; the
// others are read and sorted oldest first.
TEST_F(AppStateTest, EachReplayLoadsOrIsSkippedOnItsOwn) {
    // Writes the pair that makes up a saved replay: the run record in .add, which carries the time
    // used for sorting, and the replay itself in .rpl. Plain text is enough for the latter, since
    // start-up lists these replays without rejecting it.
    auto write = [](const std::string& name, std::int64_t ticks) {
        FlingoutData data("Simple", "Simple Stairs", 0, std::nullopt, {}, 100);
        const_cast<engine::nrbf::DateTime&>(data.Time()).Ticks = ticks;
        engine::Files::WriteAll(name + ".add", engine::nrbf::Write(data, GameLibrary));
        engine::Files::WriteText(name + ".rpl", "replay");
    };
    // The files are written out of time order, before App::Init reads the folder, so the expected
    // order has to come from the ticks 100, 200 and 300.
    write("Late", 300);
    write("Early", 100);
    engine::Files::WriteText("Broken.rpl", "replay");
    engine::Files::WriteText("Broken.add", "damaged");
    engine::Files::WriteText("Bare.rpl", "replay");
    write("Middle", 200);
    // Must exist before App::Init, or the warning logged during loading would not be captured.
    enginetest::LogCapture log;
    App::Init();
    std::vector<std::string> names;
    for (const auto& [name, data] : App::ReplaysData()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Early", "Middle", "Late", "Broken"}));
    EXPECT_EQ(App::ReplaysData().back().second, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "replay 'Broken' is listed as damaged"), 1);
    EXPECT_EQ(App::Goals().size(), 330u) << "start-up went on";
}

// A damaged file, a loader that throws, a missing asset: start-up logs it and still
// hands over a usable state.
TEST_F(AppStateTest, FailingStartupStepsLeaveAUsableGame) {
    // The first two hooks stand in for the loaders of replays and custom levels, and both throw.
    // The third, called after a sign-in, stays empty. They have to be set before App::Init, which
    // runs them.
    App::SetStartupHooks({[]() -> std::vector<App::ReplayEntry> { throw std::runtime_error("replays.bin damaged"); },
                          []() -> std::vector<std::shared_ptr<CustomLevel>> { throw std::runtime_error("no folder"); },
                          {}});
    enginetest::LogCapture log;
    App::Init();
    // The exception's own text is part of the logged line, so the cause of a failed step can be
    // read from the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "App.Init: loading the replays failed: replays.bin damaged"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "App.Init: loading the custom levels failed"), 1);
    // Drops the throwing loaders as soon as App::Init has used them, so that they cannot affect a
    // later start.
    App::SetStartupHooks({});
    EXPECT_TRUE(App::ReplaysData().empty());
    EXPECT_EQ(App::Goals().size(), 330u);
    // The player record and the device data must be there although both loaders failed; each
    // loader's exception is caught on its own.
    EXPECT_NE(Store::Cached(), nullptr);
    EXPECT_NE(App::GetDeviceData(), nullptr);
    // The button texts are set during start-up too; they are English because the fixture sets
    // LANGUAGE to "en".
    EXPECT_EQ(MessageBox::OkDefaultText, "Yes");
    EXPECT_EQ(MessageBox::CancelDefaultText, "No");
}

}  // namespace
