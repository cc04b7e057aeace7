// The props a player smashes sound as what they are made of: every piece of a wall, a
// crate, a ball or a ramp carries a hit sound of its own material (never the doll's body hits),
// silent as the wall settles, clearly heard as a brick topples off it and louder than its
// source's volume when a vehicle ploughs through.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "game/game_types.h"
#include "gameplay/audio/hit_audio.h"
#include "tests/gameplay/audio/sound_fixture.h"

namespace soundtest {
namespace {

class PropHitSoundTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        RegisterGameTypes();
    }
};

TEST_F(PropHitSoundTest, EverySolidPieceOfAWallACrateABallOrARampSoundsItsOwnMaterial) {
    // Speeds in the rules' unit: a wall's bricks settle below 10, a brick toppling off a
    // wall lands at about 18, a vehicle ploughs through at 50 and more.
    const struct {
        const char* prop;
        const char* clips;  // the folder and stem every clip of its pieces shares
        int pieces;         // solid pieces at least
    } cases[] = {
        {"Props/Brick Wall", "Sounds/Prop/brick_", 20},
        {"Props/Cinder Brick Wall", "Sounds/Prop/cinder_", 10},
        {"Props/TNT Wall", "Sounds/Prop/wood_", 2},
        {"Props/Small Ramp", "Sounds/Prop/wood_", 1},
        {"Props/Medium Ramp", "Sounds/Prop/wood_", 1},
        {"Props/Big Ramp", "Sounds/Prop/wood_", 1},
        {"LevelEditorItems/Crate", "Sounds/Prop/wood_", 1},
        {"LevelEditorItems/Ball", "Sounds/Prop/rubber_", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prop);
        auto prop = engine::Assets::LoadTemplate(c.prop);
        ASSERT_NE(prop, nullptr);
        engine::GameObject* copy = engine::Instantiate(*prop);
        int pieces = 0;
        for (engine::Collider* collider : copy->GetComponentsInChildren<engine::Collider>(true)) {
            if (collider->IsTrigger()) continue;
            ++pieces;
            SCOPED_TRACE(collider->Owner().Name());
            auto* hit = collider->Owner().GetComponent<HitAudio>();
            ASSERT_NE(hit, nullptr) << "a solid piece that sounds when struck";
            std::set<std::string> takes;
            for (const auto& clip : hit->Clips) {
                ASSERT_NE(clip, nullptr);
                EXPECT_EQ(clip->Name().rfind(c.clips, 0), 0u) << clip->Name();
                takes.insert(clip->Name());
            }
            EXPECT_GE(takes.size(), 2u) << "more than one take, so a shower of hits varies";
            EXPECT_LT(hit->VolumeScaleFor(10.0f), 0.0f) << "settling is silent";
            EXPECT_GT(hit->VolumeScaleFor(18.0f), 0.5f) << "a toppling brick is heard";
            EXPECT_GT(hit->VolumeScaleFor(50.0f), 1.5f) << "a smash is louder than the source";
        }
        EXPECT_GE(pieces, c.pieces);
        ResetEngine();
    }
}

}  // namespace
}  // namespace soundtest
