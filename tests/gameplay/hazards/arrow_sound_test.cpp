// Arrows' sounds: each shot and hit picks one of its takes at random, recorded as the
// arrow's own event only, and every arrow of the game's levels and props has two takes
// of each.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "game/game_types.h"
#include "gameplay/audio/random_audio.h"
#include "gameplay/hazards/arrow.h"
#include "gameplay/run/game.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "tests/gameplay/audio/sound_fixture.h"

namespace soundtest {
namespace {

using audiotest::LevelClip;
using audiotest::Render;

class ArrowSoundTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        RegisterGameTypes();
    }
    /// A recorded run with an arrow below it whose shot and hit sounds each have two
    /// takes of known levels.
    Arrow* RecordedArrow() {
        auto* top = engine::GameObject::Create("Game");
        _recorder = top->AddComponent<ReplayManager>();
        auto* game = top->AddComponent<Game>();
        game->SetEnabled(false);
        game->_replayManager = _recorder;
        auto* object = engine::GameObject::Create("arrow1", top);
        auto* arrow = object->AddComponent<Arrow>();
        RandomAudio* shoot = Speaker<RandomAudio>();
        RandomAudio* hit = Speaker<RandomAudio>();
        for (RandomAudio* sound : {shoot, hit})
            for (float level : Takes) sound->Clips.push_back(LevelClip(level, 1000));
        arrow->_shootSound = shoot->Source();
        arrow->_hitSound = hit->Source();
        Step();
        _recorder->StartRecord(nullptr, 15, 0.0f);
        return arrow;
    }
    int Recorded(const std::string& method) const {
        int n = 0;
        for (auto& e : _recorder->RecordingReplay()->Events()) n += e->MethodName() == method ? 1 : 0;
        return n;
    }

    static constexpr std::array<float, 2> Takes{0.1f, 0.3f};
    ReplayManager* _recorder = nullptr;
};

TEST_F(ArrowSoundTest, ShotsAndHitsPickATakeAndRecordOnlyTheArrowsEvent) {
    Arrow* arrow = RecordedArrow();
    const struct {
        const char* event;
        void (Arrow::*play)();
    } sounds[] = {{"PlayShootSound", &Arrow::PlayShootSound}, {"PlayHitSound", &Arrow::PlayHitSound}};
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.event);
        std::array<int, 2> heard{};
        for (int i = 0; i < 40; ++i) {
            (arrow->*s.play)();
            const float level = Render(500).back();
            for (size_t k = 0; k < Takes.size(); ++k)
                if (std::fabs(level - Takes[k]) < 0.01f) ++heard[k];
            Render(2000);
        }
        EXPECT_EQ(heard[0] + heard[1], 40) << "every play is one take, heard alone";
        EXPECT_GE(heard[0], 8);
        EXPECT_GE(heard[1], 8);
        // The viewer plays the arrow's event again, which picks afresh: a "Play" event
        // of the take as well would sound twice.
        EXPECT_EQ(Recorded(s.event), 40);
    }
    EXPECT_EQ(Recorded("Play"), 0);
}

TEST_F(ArrowSoundTest, EveryArrowOfTheGameHasTwoTakesOfItsShotAndItsHit) {
    int arrows = 0;
    for (const char* path : {"Levels/Arrows Shower", "Props/Arrow Turrel", "Props/Bomb Turrel", "Props/Rocket Turrel",
                             "Props/Sticky Bomb Turrel", "LevelEditorItems/Arrows", "LevelEditorItems/Bow Turret"}) {
        SCOPED_TRACE(path);
        auto level = engine::Assets::LoadTemplate(path);
        ASSERT_NE(level, nullptr);
        engine::GameObject* copy = engine::Instantiate(*level);
        for (Arrow* arrow : copy->GetComponentsInChildren<Arrow>(true)) {
            ++arrows;
            for (auto* source : {arrow->_shootSound.Get(), arrow->_hitSound.Get()}) {
                ASSERT_NE(source, nullptr);
                auto* takes = source->Owner().GetComponent<RandomAudio>();
                ASSERT_NE(takes, nullptr);
                std::set<std::string> names;
                for (const auto& clip : takes->Clips) names.insert(clip ? clip->Name() : "none");
                EXPECT_EQ(names.size(), 2u);
                EXPECT_EQ(names.count("none"), 0u);
            }
        }
        ResetEngine();
    }
    EXPECT_GE(arrows, 7);
}

}  // namespace
}  // namespace soundtest
