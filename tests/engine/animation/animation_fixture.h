#pragma once
// Shared by the animation tests: a clean engine with the animation types, a game
// component with float fields to animate, and a component that records the events it
// receives.

#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animation_types.h"
#include "engine/core/assets.h"
#include "engine/core/reflection.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace animationtest {

/// A game component with a float field curves may drive and an int field they may not.
class Gauge : public engine::Component {
public:
    float _level = 0.0f;
    int Count = 0;
};

/// Records "Method arg" for each event it receives.
class EventLog : public engine::Component {
public:
    std::vector<std::string> Calls;
    /// When set, the first Hit stops this animation.
    engine::Handle<engine::Animation> StopOnHit;

    void Hit(float value) {
        Calls.push_back("Hit " + std::to_string(int(value)));
        if (StopOnHit) StopOnHit->Stop();
    }
    void Note(const std::string& text) { Calls.push_back("Note " + text); }
    void Ping() { Calls.push_back("Ping"); }
};

class AnimationTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _assetsRoot = engine::Assets::Root();
        engine::RegisterAnimationTypes();
        engine::Types::Register<Gauge>("Gauge").Field("_level", &Gauge::_level).Field("Count", &Gauge::Count);
        engine::Types::Register<EventLog>("EventLog")
            .Method("Hit", &EventLog::Hit)
            .Method("Note", &EventLog::Note)
            .Method("Ping", &EventLog::Ping);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Assets::SetRoot(_assetsRoot);
    }

private:
    std::string _assetsRoot;
};

}  // namespace animationtest
