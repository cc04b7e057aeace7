// The fireworks of a new record are heard where they burst: each firework's whoosh and
// bang sit on its side of the stereo field, and one still ringing keeps its side when
// the next goes up on the other.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/base/random.h"
#include "gameplay/camera/camera_follow.h"
#include "gameplay/effects/particle_element.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/run/score_panel.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/gameplay/run/run_fixture.h"

namespace runtest {
namespace {

constexpr int FrameSamples = audiotest::Rate / 60;

/// The pan a lone new voice was given, from how much it added to each side (the far
/// side is turned down by the pan; the near one keeps full gain).
float PanOf(float addedLeft, float addedRight) {
    if (addedRight >= addedLeft) return 1.0f - addedLeft / addedRight;
    return addedRight / addedLeft - 1.0f;
}

class FireworksSoundTest : public RunSceneTest {
protected:
    void SetUp() override {
        RunSceneTest::SetUp();
        engine::AudioSystem::SetOutput(engine::AudioOutput::Manual, audiotest::Rate);
    }
    void TearDown() override {
        audiotest::Render(8192);
        RunSceneTest::TearDown();
    }
    /// Silences every sound of the scene but the run controller's own, which the
    /// fireworks play on.
    static void MuteAllBut(const engine::AudioSource* keep) {
        for (engine::GameObject* root : engine::World::Get().Roots())
            for (auto* source : root->GetComponentsInChildren<engine::AudioSource>(true))
                if (source != keep) source->SetMuted(true);
    }
};

TEST_F(FireworksSoundTest, EachFireworkIsHeardOnItsSideAndARingingOneKeepsItsSide) {
    StartGame(0, [](PlayerData& d) { d.SetAndSaveLevelRecord("Simple Stairs", 500); });
    Game* game = LoadRun("Simple Stairs");
    ASSERT_NE(game, nullptr);
    // Steady levels that ring far longer than the test looks: every change of a side's
    // level is a voice starting, or one moving across.
    game->_fireworksLaunchSound = audiotest::LevelClip(0.02f, size_t(audiotest::Rate) * 30);
    game->_fireworksSound = audiotest::LevelClip(0.04f, size_t(audiotest::Rate) * 30);
    const auto* audio = game->Owner().GetComponent<engine::AudioSource>();
    ASSERT_NE(audio, nullptr);
    ParticleElement* effect = ParticlesManager::Get("FireWorks");
    ASSERT_NE(effect, nullptr);

    game->GetScorePanel()->AddScore(501, ScoreType::Regular);
    engine::Random::InitState(2);  // the four fireworks go up left, right, left, right
    game->DollOnMoveEnd();
    struct Onset {
        int frame;
        float left, right;  // what it added to each side
        bool burst;
        float side = 0;     // a burst's x from the camera, as a pan
    };
    std::vector<Onset> onsets;
    float left = 0, right = 0;
    glm::vec3 burstAt = effect->GetTransform().Position();
    int bursts = 0;
    // Four bursts at most: a fifth one-shot of one clip would fade out the oldest.
    for (int frame = 0; frame < 60 * 12 && bursts < 4; ++frame) {
        MuteAllBut(audio);
        Step();
        std::vector<float> block(2 * FrameSamples);
        engine::AudioSystem::RenderStereo(block);
        const float l = block[block.size() - 2], r = block.back();
        // A voice that starts adds to both sides; nothing already playing may lose level.
        ASSERT_GE(l, left - 1e-4f) << "frame " << frame << ": something was thrown off the left";
        ASSERT_GE(r, right - 1e-4f) << "frame " << frame << ": something was thrown off the right";
        const glm::vec3 at = effect->GetTransform().Position();
        const bool burst = at != burstAt;
        if (burst || l + r > left + right + 1e-3f) {
            Onset onset{frame, l - left, r - right, burst};
            if (burst) {
                glm::vec3 camera = game->Camera()->GetTransform().Position();
                onset.side = (at.x - camera.x) / 10.0f;
                ++bursts;
            }
            onsets.push_back(onset);
        }
        burstAt = at;
        left = l;
        right = r;
    }
    ASSERT_EQ(bursts, 4) << "the new record set the fireworks off";

    bool sidesChanged = false;
    float lastSide = 0;
    for (size_t i = 0; i < onsets.size(); ++i) {
        const Onset& bang = onsets[i];
        if (!bang.burst) continue;
        SCOPED_TRACE("burst at frame " + std::to_string(bang.frame));
        // The bang is heard where it bursts, and its whoosh went up on the same side just
        // before it.
        EXPECT_NEAR(PanOf(bang.left, bang.right), bang.side, 0.02f);
        ASSERT_GT(i, 0u);
        const Onset& whoosh = onsets[i - 1];
        EXPECT_FALSE(whoosh.burst);
        EXPECT_NEAR((bang.frame - whoosh.frame) / 60.0f, 0.35f, 0.03f);
        EXPECT_NEAR(PanOf(whoosh.left, whoosh.right), bang.side, 0.02f);
        if (i > 1 && (bang.side > 0) != (lastSide > 0)) sidesChanged = true;
        lastSide = bang.side;
    }
    EXPECT_TRUE(sidesChanged) << "the fireworks go up on both sides, so a pan thrown across would show";
}

}  // namespace
}  // namespace runtest
