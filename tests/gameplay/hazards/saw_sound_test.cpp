// The saw's two loops: the cutting sound lasts while anything touches the blade and its
// minimum time after the last touch began, the idle hum comes back once, and a loop that
// should go on playing is never started over. In a replay the recorded switches alone
// decide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "game/game_types.h"
#include "gameplay/audio/time_scale_depended_audio.h"
#include "gameplay/hazards/saw.h"
#include "gameplay/run/game.h"
#include "gameplay/run/run_context.h"
#include "replay/replay.h"
#include "replay/replay_manager.h"
#include "tests/gameplay/audio/sound_fixture.h"

namespace soundtest {
namespace {

using audiotest::Rate;
using audiotest::Render;
using audiotest::SineClip;

constexpr double Frame = 1.0 / 50.0;

class SawSoundTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        RegisterGameTypes();
        auto* top = engine::GameObject::Create("Game");
        _recorder = top->AddComponent<ReplayManager>();
        auto* game = top->AddComponent<Game>();
        game->SetEnabled(false);
        game->_replayManager = _recorder;

        auto* object = engine::GameObject::Create("saw", top);
        object->SetActive(false);
        _saw = object->AddComponent<Saw>();
        _saw->_idleSound = _idle;
        _saw->_activeSound = _cut;
        auto* speaker = engine::GameObject::Create("saw sound", object);
        _source = speaker->AddComponent<engine::AudioSource>();
        speaker->AddComponent<TimeScaleDependedAudio>();
        object->SetActive(true);
        for (auto* other : {&_a, &_b}) {
            auto* go = engine::GameObject::Create("touching");
            *other = go->AddComponent<engine::BoxCollider>();
        }
        Wait(0.6);  // past the hum's random start
        _recorder->StartRecord(nullptr, 15, 0.0f);
    }
    void TearDown() override {
        RunContext::SetPlayback(false);
        SoundTest::TearDown();
    }

    /// Runs frames for `seconds` of game time, the mix keeping pace.
    void Wait(double seconds) {
        for (int i = 0; i < int(seconds / Frame + 0.5); ++i) {
            Step(1, Frame);
            Render(size_t(Rate * Frame));
        }
    }
    void Touch(engine::BoxCollider* other) {
        engine::Collision c;
        c.OtherCollider = other;
        _saw->OnContactBegin(c);
    }
    void Release(engine::BoxCollider* other) {
        engine::Collision c;
        c.OtherCollider = other;
        _saw->OnContactEnd(c);
    }
    /// The saw's recorded sound switches, "A" for cutting and "I" for idle.
    std::string Switches() const {
        std::string s;
        for (auto& e : _recorder->RecordingReplay()->Events())
            s += e->MethodName() == "PlayActive" ? "A" : e->MethodName() == "PlayIdle" ? "I" : "?";
        return s;
    }
    char Playing() const {
        if (!_source->IsPlaying()) return '-';
        return _source->GetClip() == _cut ? 'A' : _source->GetClip() == _idle ? 'I' : '?';
    }

    std::shared_ptr<engine::AudioClip> _idle = SineClip(220.0, 2.0, 0.2f);
    std::shared_ptr<engine::AudioClip> _cut = SineClip(440.0, 2.0, 0.2f);
    ReplayManager* _recorder = nullptr;
    Saw* _saw = nullptr;
    engine::AudioSource* _source = nullptr;
    engine::BoxCollider* _a = nullptr;
    engine::BoxCollider* _b = nullptr;
};

TEST_F(SawSoundTest, CuttingLastsWhileAnythingTouchesAndEachLoopPlaysOn) {
    // A script of touches ('+'), releases ('-') and waits ('.', 0.04 s each) by the
    // colliders 'a' and 'b', the loop heard after each step and the switches recorded.
    struct Case {
        const char* name;
        const char* script;
        const char* heard;
        const char* switches;
    };
    const Case cases[] = {
        {"a touch held long", "+a.......-a..", "AAAAAAAAIII", "AI"},
        {"a short touch keeps its minimum", "+a-a.....", "AAAAIII", "AI"},
        {"two touches overlapping", "+a.+b.....-a..-b.", "AAAAAAAAAAAII", "AI"},
        {"a second touch after the minimum", "+a......+b-a...-b", "AAAAAAAAAAAAI", "AI"},
        {"touches one after the other", "+a.-a....+b.-b....", "AAAAIIIAAAAIII", "AIAI"},
        {"a body bouncing on the blade", "+a-a..+a-a..+a-a.....", "AAAAAAAAAAAAIII", "AI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _recorder->StopRecord();
        _recorder->StartRecord(nullptr, 15, 0.0f);
        ASSERT_EQ(Playing(), 'I');
        std::string heard;
        double cutStart = -1.0, idleStart = -1.0;
        for (const char* s = c.script; *s; ++s) {
            if (*s == '.') {
                Wait(0.04);
            } else {
                engine::BoxCollider* other = s[1] == 'a' ? _a : _b;
                if (*s == '+') {
                    Touch(other);
                } else {
                    Release(other);
                }
                ++s;
            }
            heard += Playing();
            // Once a loop has played a while, its time only grows until it is switched.
            const double t = _source->GetTime();
            const bool same = heard.size() > 1 && heard[heard.size() - 2] == heard.back();
            double& last = heard.back() == 'A' ? cutStart : idleStart;
            if (same) {
                EXPECT_GE(t, last) << heard;
            }
            last = t;
        }
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(Switches(), c.switches) << "each switch recorded once";
        Wait(0.3);
        EXPECT_EQ(Playing(), 'I');
    }
}

TEST_F(SawSoundTest, InAReplayTheRecordedSwitchesAloneDecide) {
    // The viewer's bodies never touch the blade, so the run's cutting sound lasted as
    // long as the recording says, and the switch back comes whenever it was recorded.
    RunContext::SetPlayback(true);
    _saw->PlayActive();
    Wait(0.5);
    EXPECT_EQ(Playing(), 'A') << "cutting past its minimum until the recorded switch";
    _saw->PlayIdle();
    EXPECT_EQ(Playing(), 'I');
    _saw->PlayActive();
    Wait(0.04);
    _saw->PlayIdle();
    EXPECT_EQ(Playing(), 'I') << "a recorded switch inside the minimum time is the run's";
}

}  // namespace
}  // namespace soundtest
