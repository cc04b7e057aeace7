#pragma once
// A headless host with one 1280 x 720 overlay canvas (one canvas unit per pixel),
// helpers to make elements on it and to drive the pointer frame by frame.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/host/host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "tests/support/engine_fixture.h"

namespace enginetest {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::HostOptions options;
        options.headless = true;
        _host = std::make_unique<engine::Host>(options);
        engine::EventSystem::Reset();
        _canvasObject = engine::GameObject::Create("Canvas");
        _canvas = _canvasObject->AddComponent<engine::Canvas>();
        _canvasObject->AddComponent<engine::RectTransform>();
    }
    void TearDown() override {
        _host.reset();
        engine::EventSystem::Reset();
        EngineTest::TearDown();
    }

    /// An element with a rectangle of `size` whose centre is `center` pixels from the
    /// parent's centre (y up), with a plain image that takes the pointer.
    engine::GameObject* Element(const std::string& name, glm::vec2 center, glm::vec2 size,
                                engine::GameObject* parent = nullptr) {
        auto* object = engine::GameObject::Create(name, parent ? parent : _canvasObject);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(center);
        object->AddComponent<engine::UiImage>();
        return object;
    }

    /// The window point (y down) of a point `center` pixels from the window's centre (y up).
    static glm::vec2 Screen(glm::vec2 center) { return {640.0f + center.x, 360.0f - center.y}; }

    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) _host->StepFrame(1.0 / 60.0);
    }
    engine::Input& In() { return _host->GetInput(); }
    void Move(glm::vec2 center) {
        In().InjectPointerMove(Screen(center));
        Frame();
    }
    void Press(glm::vec2 center) {
        In().InjectPointerDown(Screen(center));
        Frame();
    }
    void Release(glm::vec2 center) {
        In().InjectPointerUp(Screen(center));
        Frame();
    }
    void Tap(glm::vec2 center) {
        Press(center);
        Release(center);
    }

    std::unique_ptr<engine::Host> _host;
    engine::GameObject* _canvasObject = nullptr;
    engine::Canvas* _canvas = nullptr;
};

}  // namespace enginetest
