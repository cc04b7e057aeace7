#pragma once
// A clean physics world with the game's types, a floor of Ground, a run controller with
// a score panel, and a small cart: a chassis, a seat on a breakable fixed joint and two
// motor wheels on breakable hinges.

#include <memory>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/level/ground.h"
#include "gameplay/run/game.h"
#include "gameplay/run/score_panel.h"
#include "gameplay/vehicle/vehicle.h"
#include "gameplay/vehicle/vehicle_part.h"
#include "gameplay/vehicle/vehicle_wheel.h"
#include "tests/gameplay/run/idle_game.h"
#include "tests/support/engine_fixture.h"

namespace vehicletest {

/// Hears the joint breaks of its object, as the physics reports them.
struct BreakRecorder : engine::Component, engine::PhysicsListener {
    std::vector<float> forces;
    void OnJointBreak(engine::Joint&, float force) override { forces.push_back(force); }
};

/// The cart's break limits and motor, as a template gives them (crash units before BREAK).
struct CartSettings {
    float seatBreakForce = 1.0e7f;
    float wheelBreakForce = 1.0e8f;
    int speed = 20;
    int maxTorque = 2;
    float torqueCoefficient = 1.0f;
    std::string extra;  // more root components, as JSON entries each followed by a comma
};

inline std::string CartJson(const CartSettings& s) {
    auto num = [](float v) { return std::to_string(v); };
    auto wheel = [&](const char* name, int id, float x) {
        const int base = id * 10;
        return R"({"name": ")" + std::string(name) + R"(", "id": )" + std::to_string(base) +
               R"(, "position": [)" + num(x) + R"(, 0.3, 0], "components": [
                 {"type": "Rigidbody", "fields": {"Mass": 2, "IsKinematic": true, "MaxAngularVelocity": 200}},
                 {"type": "CircleCollider", "fields": {"Radius": 0.25, "Friction": 1}},
                 {"type": "HingeJoint", "fields": {"ConnectedBody": {"ref": 1}, "BreakForce": )" +
               num(s.wheelBreakForce) + R"(, "BreakTorque": "Infinity"}},
                 {"type": "ShapeRenderer", "id": )" + std::to_string(base + 1) +
               R"(, "fields": {"Kind": 1, "Radius": 0.25, "Color": [1, 1, 1, 1]}},
                 {"type": "ShapeRenderer", "id": )" + std::to_string(base + 2) +
               R"(, "fields": {"Kind": 1, "Radius": 0.25, "Color": [0.5, 0.5, 0.5, 0.8]}},
                 {"type": "VehicleWheel", "fields": {"_torqueCoefficient": )" + num(s.torqueCoefficient) +
               R"(, "_normal": {"ref": )" + std::to_string(base + 1) + R"(}, "_blured": {"ref": )" +
               std::to_string(base + 2) + R"(}}}]})";
    };
    return R"({"object": {"name": "Cart", "components": [)" + s.extra +
           R"({"type": "Vehicle", "fields": {"_price": 10, "_speed": )" + std::to_string(s.speed) +
           R"(, "_maxTorque": )" + std::to_string(s.maxTorque) + R"(}}],
      "children": [
        {"name": "chassis", "id": 1, "position": [0, 0.6, 0], "components": [
          {"type": "Rigidbody", "fields": {"Mass": 20, "IsKinematic": true}},
          {"type": "BoxCollider", "fields": {"Size": [1.6, 0.3]}},
          {"type": "VehiclePart"}]},
        {"name": "seat", "id": 2, "position": [0, 0.95, 0], "components": [
          {"type": "Rigidbody", "fields": {"Mass": 2, "IsKinematic": true}},
          {"type": "BoxCollider", "fields": {"Size": [0.5, 0.4]}},
          {"type": "FixedJoint", "fields": {"ConnectedBody": {"ref": 1}, "BreakForce": )" +
           num(s.seatBreakForce) + R"(, "BreakTorque": "Infinity"}},
          {"type": "VehiclePart"}]},
        )" + wheel("wheelB", 3, -0.6f) + ",\n" + wheel("wheelF", 4, 0.6f) + "]}}";
}

class VehicleTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PhysicsWorld::Get().Reset();
        RegisterGameTypes();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PhysicsWorld::Get().Reset();
    }

    /// Frames of exactly one physics step each.
    static void Physics(int steps) { Step(steps, engine::Time::FixedDeltaTime); }

    /// A level floor: a static box of Ground with its top at y = 0.
    static engine::GameObject* Floor(float width = 400.0f) {
        auto* go = engine::GameObject::Create("floor");
        go->GetTransform().SetPosition({0, -0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({width, 1});
        go->AddComponent<Ground>();
        return go;
    }

    /// A wall of Ground standing on the floor at x.
    static engine::GameObject* Wall(float x, float height = 10.0f) {
        auto* go = engine::GameObject::Create("wall");
        go->GetTransform().SetPosition({x, height / 2, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({1, height});
        go->AddComponent<Ground>();
        return go;
    }

    /// A live run controller with a score panel, so parts score. The controller is
    /// switched off at once: its set-up (which builds a level and a doll) never starts.
    ScorePanel* Run() {
        game = runtest::MakeIdleGame(15);
        return game->_scorePanel.Get();
    }

    Game* game = nullptr;

    /// The cart made from its template text, placed at `at`.
    static Vehicle* Cart(const CartSettings& settings = {}, glm::vec2 at = {0, 0}) {
        auto tmpl = engine::Template::ParseText(CartJson(settings), "cart", engine::Assets::LoadTemplate);
        auto roots = tmpl->Instantiate(nullptr, [&](engine::GameObject& root) {
            root.GetTransform().SetPosition({at, 0});
        });
        return roots.front()->GetComponent<Vehicle>();
    }

    static engine::GameObject* Child(Vehicle* vehicle, const std::string& name) {
        return vehicle->GetTransform().Find(name) ? &vehicle->GetTransform().Find(name)->Object() : nullptr;
    }
    static VehicleWheel* Wheel(Vehicle* vehicle, const std::string& name) {
        return Child(vehicle, name)->GetComponent<VehicleWheel>();
    }
};

}  // namespace vehicletest
