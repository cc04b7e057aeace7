#pragma once
// A clean engine, tween library and preset asset for each preset test, with the log
// captured, and stand-ins for the widgets the presets fade and colour.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/template.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_fixture.h"
#include "ui/tween/tl.h"
#include "ui/tween/tl_types.h"

namespace tltest {

/// A canvas group: fades a widget tree.
struct Group : engine::Component, engine::Fadeable {
    float alpha = 1.0f;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    engine::VisualKind GetVisualKind() const override { return engine::VisualKind::CanvasGroup; }
};

/// A colour with alpha that fades and colours, as an image or a sprite renderer does.
template <engine::VisualKind Kind>
struct Tinted : engine::Component, engine::Fadeable, engine::Colorable {
    engine::Color color = engine::Color::White();
    float GetAlpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
    engine::Color GetColor() const override { return color; }
    void SetColor(const engine::Color& c) override { color = c; }
    engine::VisualKind GetVisualKind() const override { return Kind; }
};
using Image = Tinted<engine::VisualKind::Graphic>;
using Sprite = Tinted<engine::VisualKind::Sprite>;

/// Counts the wired event calls it receives.
struct Recorder : engine::Component {
    int started = 0;
    int completed = 0;
    void Started() { ++started; }
    void Completed() { ++completed; }
};

class TLTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Tweens::Reset();
        TL::Unload();
        RegisterTLTypes();
        engine::Types::Register<Recorder>("TLTestRecorder")
            .Method("Started", &Recorder::Started)
            .Method("Completed", &Recorder::Completed);
        engine::Log::SetConsoleSink(false);
        _hook = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogLevel level) {
            logs.emplace_back(level, text);
        });
    }
    void TearDown() override {
        engine::Log::RemoveHook(_hook);
        engine::Log::SetConsoleSink(true);
        TL::Unload();
        engine::Tweens::Reset();
        EngineTest::TearDown();
    }

    /// Uses the given preset entries (JSON objects, comma-separated) as the asset.
    static void UsePresets(const std::string& elements) {
        TL::UseResource(TLResource::Parse(R"({"elements": [)" + elements + "]}", "test presets"));
    }

    /// Objects from template data (an "object" entry as in a template file).
    static engine::GameObject* Build(const std::string& objectJson, engine::GameObject* parent = nullptr) {
        auto tmpl = engine::Template::ParseText(R"({"object": )" + objectJson + "}", "test object", nullptr);
        return tmpl->Instantiate(parent).front();
    }

    /// Real seconds in frames of 0.05 s.
    static void Run(double seconds) { Step(static_cast<int>(std::lround(seconds / 0.05)), 0.05); }

    bool Logged(engine::LogLevel level, const std::string& text) const {
        for (auto& [l, t] : logs)
            if (l == level && t == text) return true;
        return false;
    }

    std::vector<std::pair<engine::LogLevel, std::string>> logs;

private:
    int _hook = 0;
};

}  // namespace tltest
