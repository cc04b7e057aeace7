/*
 * Sends taps through the event system and counts the tweens that result. Build creates the target
 * from scene text with a trigger component whose move lasts 2 s, longer than a test's taps take,
 * so the number of live tweens equals the number of plays. One test reaches the target through the
 * interface, the other through a collider and a camera. Both go through the three trigger types
 * and reset the tweens for each, so that counting starts at zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/template.h"
#include "engine/graphics/camera.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_types.h"
#include "tests/engine/ui/ui_fixture.h"
#include "ui/tween/tl.h"
#include "ui/tween/tl_component.h"
#include "ui/tween/tl_types.h"

namespace {

// Trigger components driven by the event system from injected taps, as a player's
// finger reaches them: on an interface element with a real button, and on a collider
// seen through a camera.
class TLTapTest : public enginetest::UiTest {
protected:
    // The types must be registered before Build runs, because scene text refers to components by
    // name. Tweens, presets and physics are cleared so that nothing left over is counted or hit.
    void SetUp() override {
        UiTest::SetUp();
        engine::RegisterUiTypes();
        engine::RegisterPhysicsTypes();
        RegisterTLTypes();
        engine::Tweens::Reset();
        TL::Unload();
        engine::PhysicsWorld::Get().Reset();
    }
    void TearDown() override {
        TL::Unload();
        engine::Tweens::Reset();
        UiTest::TearDown();
        engine::PhysicsWorld::Get().Reset();
    }
    // An object from scene data whose trigger component of `trigger` type plays a
    // 2 s move; `components` go before it.
    static engine::GameObject* Build(const std::string& components, const std::string& trigger,
                                     engine::GameObject* parent) {
        // The trigger component follows directly after `components`, so a non-empty list must end
        // with a comma.
        auto tmpl = engine::Template::ParseText(R"({"object": {"name": "target", "components": [)" + components +
                                                    R"({"type": "TLComponent", "fields": {"_triggerType": ")" +
                                                    trigger + R"(", "_actionType": "LocalPositionX", "_toFloat": 1,
                "_isRelative": true, "_time": 2}}]}})",
                                                "tap test", nullptr);
        return tmpl->Instantiate(parent).front();
    }
    // Valid as a play counter while the 2 s moves are running; a test that ran longer would see
    // the number fall.
    static int Plays() { return engine::Tweens::AliveCount(); }
};

TEST_F(TLTapTest, TapsOnAButtonPlayOnlyWhileItIsInteractable) {
    for (const char* trigger : {"OnDown", "OnUp", "OnClick"}) {
        SCOPED_TRACE(trigger);
        engine::Tweens::Reset();
        engine::GameObject* element = Build(R"({"type": "RectTransform", "fields": {"SizeDelta": [200, 100]}},
            {"type": "Image"}, {"type": "Button"},)",
                                            trigger, _canvasObject);
        Move({0, 0});
        Tap({0, 0});
        EXPECT_EQ(Plays(), 1);
        // The count staying at 1 means that the first move is still running and no second one has
        // joined it.
        element->GetComponent<engine::Button>()->Interactable = false;
        Tap({0, 0});
        EXPECT_EQ(Plays(), 1) << "a switched-off button takes no taps";
        Tap({400, 0});
        EXPECT_EQ(Plays(), 1) << "a tap beside it";
        // Removes the target at once, so the next trigger type does not find an old element at the
        // same spot.
        engine::World::DestroyImmediate(element);
    }
}

// The button here is switched off from the start, yet presses count: on this path the collider
// decides and the button's state is not consulted.
TEST_F(TLTapTest, PressesOnItsColliderPlayWithoutAskingTheButton) {
    auto* cameraObject = engine::GameObject::Create("camera");
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    cameraObject->AddComponent<engine::Camera>()->Size = 3.6f;  // 100 pixels per unit at 720 high
    for (const char* trigger : {"OnDown", "OnUp", "OnClick"}) {
        SCOPED_TRACE(trigger);
        engine::Tweens::Reset();
        engine::GameObject* box =
            Build(R"({"type": "BoxCollider", "fields": {"Size": [1, 1]}}, {"type": "Button", "fields": {"Interactable": false}},)",
                  trigger, nullptr);
        // At 100 pixels per unit this is 0.2 units from the centre, inside the box's half width of
        // 0.5. The tap at 300 lies 3 units away, well outside.
        Tap({20, 20});
        EXPECT_EQ(Plays(), 1);
        Tap({300, 0});
        EXPECT_EQ(Plays(), 1) << "a tap beside it";
        engine::World::DestroyImmediate(box);
    }
}

}  // namespace
