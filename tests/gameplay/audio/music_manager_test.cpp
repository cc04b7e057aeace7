// The music manager: one process-wide music object, its tracks, volume fades and the
// time scale.

#include "gameplay/audio/music_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/gameplay/audio/sound_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using audiotest::LevelClip;
using audiotest::Render;
using engine::Time;

// Checks the music manager's static calls against a real audio source, with the mix rendered into
// memory so that the tests decide how far a track runs. Make builds a manager by hand from short
// clips, and the static calls then act on that object without Init. TrackPlaying tells which clip
// the source holds, and PlayToTheEnd carries a track past its end so that the tests can see what
// the manager starts next. The fixture resets the manager around each test, so none inherits
// another's music object or volume.
class MusicManagerTest : public soundtest::SoundTest {
protected:
    /// A music object as the resource makes it, with short tracks of known levels.
    MusicManager* Make(int tracks, float baseVolume = 0.5f, float trackSeconds = 0.05f) {
        // The object stays inactive until the private fields are filled, so the manager goes live
        // with its source and tracks already in place.
        auto* object = engine::GameObject::Create("MusicManager");
        object->SetActive(false);
        auto* source = object->AddComponent<engine::AudioSource>();
        source->SetVolume(baseVolume);
        auto* manager = object->AddComponent<MusicManager>();
        manager->_music = source;
        manager->_menuTrack = LevelClip(0.9f, size_t(trackSeconds * audiotest::Rate));
        // Each track is a clip of its own, which TrackPlaying relies on; three tracks have the
        // levels 0.1, 0.2 and 0.3, beside 0.9 for the menu.
        for (int i = 0; i < tracks; ++i)
            manager->_tracks.push_back(LevelClip(0.1f * float(i + 1), size_t(trackSeconds * audiotest::Rate)));
        object->SetActive(true);
        return manager;
    }

    // Matches by clip identity: the index of a track, -2 for the menu track, -1 for anything else.
    static int TrackPlaying(const MusicManager* manager) {
        const auto& clip = manager->MusicSource()->GetClip();
        for (size_t i = 0; i < manager->_tracks.size(); ++i)
            if (manager->_tracks[i] == clip) return int(i);
        return clip == manager->_menuTrack ? -2 : -1;
    }

    /// Lets the current track play to its end, then one frame for the manager to react.
    static void PlayToTheEnd() {
        // 0.06 s overruns the default track of 0.05 s; a track made longer through Make would
        // still be playing.
        Render(size_t(0.06 * audiotest::Rate));
        Step();
    }
};

TEST_F(MusicManagerTest, InitMakesOneMusicObjectThatOutlivesScenes) {
    EXPECT_FALSE(MusicManager::IsInited());
    MusicManager::Init();
    MusicManager::Init();
    ASSERT_TRUE(MusicManager::IsInited());
    // Counts through the whole world, since a second object made by the repeated Init would not
    // show through Instance().
    int managers = 0;
    for (engine::GameObject* root : engine::World::Get().Roots())
        managers += int(root->GetComponentsInChildren<MusicManager>().size());
    EXPECT_EQ(managers, 1);
    MusicManager* manager = MusicManager::Instance();
    EXPECT_EQ(manager->Owner().SceneId(), 0) << "kept across scene loads";
    EXPECT_NE(manager->MusicSource(), nullptr);
    EXPECT_TRUE(manager->_menuTrack);
    EXPECT_GE(manager->_tracks.size(), 2u);
    for (const auto& track : manager->_tracks) EXPECT_TRUE(track);
}

TEST_F(MusicManagerTest, VolumeIsAFactorOfTheBaseVolume) {
    MusicManager* manager = Make(2, 0.5f);
    // The factor is clamped to 0..1 before it scales the base: 1.5 is stored as 1 and gives 0.5,
    // while 0.4 gives 0.5 * 0.4 = 0.2.
    const struct {
        float set, stored;
    } cases[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.4f, 0.4f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        MusicManager::SetMusicVolume(c.set);
        EXPECT_FLOAT_EQ(MusicManager::MusicVolume(), c.stored) << c.set;
        EXPECT_FLOAT_EQ(manager->MusicSource()->GetVolume(), 0.5f * c.stored) << c.set;
    }
    MusicManager::SetMusicVolume(0.2f, -1.0f);
    EXPECT_FLOAT_EQ(manager->MusicSource()->GetVolume(), 0.1f) << "a negative time sets it at once";
}

TEST_F(MusicManagerTest, AFadeRunsLinearlyInGameTime) {
    MusicManager* manager = Make(2, 0.5f);
    // The stored factor takes the target at once; only the source's volume travels, from 0.5 to
    // 0.5 * 0.2 = 0.1.
    MusicManager::SetMusicVolume(0.2f, 0.25f);
    EXPECT_FLOAT_EQ(MusicManager::MusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(manager->MusicSource()->GetVolume(), 0.5f);

    Time::SetTimeScale(0.0f);
    Step(10, 0.02);
    EXPECT_FLOAT_EQ(manager->MusicSource()->GetVolume(), 0.5f) << "a paused game holds the fade";
    Time::SetTimeScale(1.0f);
    // Half of the 0.25 s fade, so the volume is midway between 0.5 and 0.1.
    Step(1, 0.125);
    EXPECT_NEAR(manager->MusicSource()->GetVolume(), 0.3f, 0.01f);
    Step(1, 0.125);
    Step();
    EXPECT_NEAR(manager->MusicSource()->GetVolume(), 0.1f, 1e-4f);
}

TEST_F(MusicManagerTest, RandomTracksNeverRepeatTheLastOne) {
    MusicManager* manager = Make(3);
    // The first random pick of a process never gives track 0.
    MusicManager::PlayMusic(-1);
    EXPECT_NE(TrackPlaying(manager), 0);
    EXPECT_TRUE(MusicManager::IsMusicPlaying());
    EXPECT_FALSE(MusicManager::IsMenuMusicPlaying());

    // Playing track 1 first leaves only 0 and 2 for the random pick; forty rounds make it very
    // unlikely that either is missed.
    std::set<int> picked;
    for (int i = 0; i < 40; ++i) {
        MusicManager::PlayMusic(1);
        MusicManager::PlayMusic(-1);
        picked.insert(TrackPlaying(manager));
    }
    EXPECT_EQ(picked, (std::set<int>{0, 2}));

    // At the end of a track the next one starts by itself, never the same again.
    for (int i = 0; i < 20; ++i) {
        // Only the track that just ended is barred, so a run such as 0, 2, 0 is allowed.
        const int before = TrackPlaying(manager);
        PlayToTheEnd();
        ASSERT_TRUE(manager->MusicSource()->IsPlaying());
        EXPECT_NE(TrackPlaying(manager), before);
    }
}

TEST_F(MusicManagerTest, TheMenuTrackStartsOverUntilStopped) {
    MusicManager* manager = Make(2);
    MusicManager::PlayMenuMusic();
    EXPECT_TRUE(MusicManager::IsMenuMusicPlaying());
    EXPECT_FALSE(MusicManager::IsMusicPlaying());
    for (int i = 0; i < 3; ++i) {
        PlayToTheEnd();
        EXPECT_TRUE(manager->MusicSource()->IsPlaying());
        EXPECT_EQ(TrackPlaying(manager), -2);
    }
    MusicManager::StopMusic(false);
    EXPECT_FALSE(MusicManager::IsMenuMusicPlaying());
    PlayToTheEnd();
    EXPECT_FALSE(manager->MusicSource()->IsPlaying());

    // Paused, it stays paused: nothing is kept alive.
    MusicManager::PlayMusic(0);
    MusicManager::StopMusic(true);
    // A pause must not be taken for a track that ran out, or one of these frames would start the
    // music again.
    Step(3);
    EXPECT_TRUE(manager->MusicSource()->IsPaused());
    EXPECT_FALSE(MusicManager::IsMusicPlaying());
}

TEST_F(MusicManagerTest, TimeScaleDependenceBendsPitchAndVolume) {
    MusicManager* manager = Make(2, 0.5f, 2.0f);
    MusicManager::SetMusicVolume(0.8f);
    MusicManager::PlayMusic(0);
    MusicManager::SetIsTimeScaleDepended(true);
    const struct {
        float scale, pitch, volume;
    } cases[] = {{0.2f, 0.2f, 0.5f * 0.8f * 0.2f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.4f}};
    for (const auto& c : cases) {
        Time::SetTimeScale(c.scale);
        Step();
        EXPECT_FLOAT_EQ(manager->MusicSource()->GetPitch(), c.pitch) << c.scale;
        EXPECT_FLOAT_EQ(manager->MusicSource()->GetVolume(), c.volume) << c.scale;
    }
    // Switching off at scale 0.2 tells the two effects apart: the pitch returns to 1, but the
    // volume holds at 0.08 instead of going back to 0.4.
    Time::SetTimeScale(0.2f);
    Step();
    MusicManager::SetIsTimeScaleDepended(false);
    Step();
    EXPECT_FLOAT_EQ(manager->MusicSource()->GetPitch(), 1.0f);
    EXPECT_FLOAT_EQ(manager->MusicSource()->GetVolume(), 0.5f * 0.8f * 0.2f) << "the volume stays";
}

TEST_F(MusicManagerTest, CallsBeforeInitWarnAndDoNothing) {
    // Neither Init nor Make has run here. The four commands account for the 4 warnings, and the
    // two queries answer false without adding one.
    enginetest::LogCapture log;
    MusicManager::PlayMusic(-1);
    MusicManager::PlayMenuMusic();
    MusicManager::StopMusic(true);
    MusicManager::SetMusicVolume(0.5f, 1.0f);
    EXPECT_FALSE(MusicManager::IsMusicPlaying());
    EXPECT_FALSE(MusicManager::IsTimeScaleDepended());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "MusicManager"), 4);
}

}  // namespace
