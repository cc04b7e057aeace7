#pragma once
// The level editor scene in a headless window, with taps and drags injected where the
// player's finger would go, and pictures of the screen on request (see HostedTest).

#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "editor/camera/camera_scroll_and_zoom.h"
#include "editor/items/level_item.h"
#include "editor/level_store.h"
#include "editor/scene/level_editor.h"
#include "editor/scene/level_editor_panels.h"
#include "editor/scene/selected_item_panel.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/physics/physics_world.h"
#include "tests/app/hosted_fixture.h"
#include "ui/widgets/my_button.h"

namespace editortest {

template <class T>
T* Find() {
    for (engine::Component* c : engine::World::Get().Registry())
        if (auto* found = dynamic_cast<T*>(c); found && !c->Owner().IsDestroying()) return found;
    return nullptr;
}

/// The first component of that kind, inactive objects included; throws when there is none.
template <class T>
T& First() {
    for (engine::Component* c : engine::World::Get().Registry())
        if (auto* found = dynamic_cast<T*>(c)) return *found;
    throw std::runtime_error("missing component");
}

/// The button on the active object of that name, or null.
inline MyButton* ButtonNamed(const std::string& name) {
    for (engine::Component* c : engine::World::Get().Registry())
        if (auto* b = dynamic_cast<MyButton*>(c); b && b->Owner().Name() == name && b->Owner().ActiveInHierarchy())
            return b;
    return nullptr;
}

class EditorTest : public apptest::HostedTest {
protected:
    void SetUp() override {
        HostedTest::SetUp();
        LevelStore::Reset();
        engine::PhysicsWorld::Get().Reset();
    }
    void TearDown() override {
        LevelStore::Reset();
        HostedTest::TearDown();
    }

    /// Opens the editor scene (on App::CustomLevel, or a new level) and lets it settle.
    LevelEditor& Open() {
        EXPECT_TRUE(engine::SceneManager::LoadSceneNow("LevelEditor"));
        Frames(3);
        LevelEditor* editor = Find<LevelEditor>();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }
    CameraScrollAndZoom& Camera() { return *Find<CameraScrollAndZoom>(); }
    SelectedItemPanel& Gizmo() { return First<SelectedItemPanel>(); }
    /// Where a world point is on the screen.
    glm::vec2 ScreenOf(glm::vec3 world) { return Camera().Camera()->WorldToScreen(world); }
    glm::vec2 ScreenOf(const LevelItem& item) { return ScreenOf(item.GetTransform().Position()); }
    /// The middle of an interface element on the screen.
    glm::vec2 ScreenOf(engine::Component& element) {
        auto* rect = element.Owner().GetComponent<engine::RectTransform>();
        const auto corners = rect->WorldCorners();
        return rect->GetCanvas()->WorldToScreen((corners[0] + corners[2]) * 0.5f);
    }
    /// A press at `from`, a move in `steps` frames to `to`, and a release there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 8) {
        auto& input = _host->GetInput();
        input.InjectPointerMove(from);
        Frames(1);
        input.InjectPointerDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            input.InjectPointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            Frames(1);
        }
        input.InjectPointerUp(to);
        Frames(2);
    }
    void TapAt(glm::vec2 at) { Drag(at, at, 1); }
};

}  // namespace editortest
