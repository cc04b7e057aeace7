// Physics step costs: a run's worth of bodies (ragdoll on a vehicle in a level), and a
// pile of boxes as a stress figure.
#include <benchmark/benchmark.h>

#include <random>

#include <box2d/box2d.h>

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/graphics/graphics_types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

using namespace engine;

namespace {

GameObject* StaticBox(const char* name, glm::vec2 at, glm::vec2 size, float degrees = 0) {
    auto* go = GameObject::Create(name);
    go->GetTransform().SetPosition({at, 0});
    go->GetTransform().SetEulerAngles({0, 0, degrees});
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

Rigidbody* DynamicBox(const char* name, GameObject* parent, glm::vec2 at, glm::vec2 size, float mass) {
    auto* go = GameObject::Create(name, parent);
    go->GetTransform().SetPosition({at, 0});
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(mass);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return body;
}

/// A 10-part cart: chassis, two motor wheels and seven breakable pieces.
Rigidbody* Vehicle(glm::vec2 at) {
    auto* root = GameObject::Create("Vehicle");
    Rigidbody* chassis = DynamicBox("chassis", root, at, {3, 0.4f}, 40);
    for (float side : {-1.2f, 1.2f}) {
        auto* wheel = GameObject::Create("wheel", root);
        wheel->GetTransform().SetPosition({at.x + side, at.y - 0.4f, 0});
        auto* body = wheel->AddComponent<Rigidbody>();
        body->SetMass(2);
        body->SetMaxAngularVelocity(120);
        wheel->AddComponent<CircleCollider>()->SetRadius(0.45f);
        auto* hinge = wheel->AddComponent<HingeJoint>();
        hinge->SetConnectedBody(chassis);
        hinge->SetUseMotor(true);
        hinge->SetMotor({-6000, 120, true});
        hinge->SetBreakForce(60000);
    }
    const glm::vec2 pieces[7][2] = {{{0, 0.45f}, {0.8f, 0.5f}},   {{-0.6f, 0.7f}, {0.15f, 1.0f}},
                                    {{1.75f, 0.1f}, {0.3f, 0.3f}}, {{-1.75f, 0.1f}, {0.3f, 0.3f}},
                                    {{1.2f, 0.3f}, {0.9f, 0.1f}}, {{-1.2f, 0.3f}, {0.9f, 0.1f}},
                                    {{1.3f, 0.8f}, {0.1f, 0.8f}}};
    for (auto& piece : pieces) {
        Rigidbody* body = DynamicBox("piece", root, at + piece[0], piece[1], 1.5f);
        auto* weld = body->Owner().AddComponent<FixedJoint>();
        weld->SetConnectedBody(chassis);
        weld->SetBreakForce(20000);
        weld->SetBreakTorque(4000);
    }
    return chassis;
}

/// A 14-part ragdoll from its data file, held to the seat by two fixed joints.
void RagdollOn(Rigidbody* seat, glm::vec2 at) {
    auto tmpl = Assets::LoadTemplate("Physics/Ragdoll");
    GameObject* doll = Instantiate(*tmpl);
    doll->GetTransform().SetPosition({at, 0});
    for (auto* part : doll->GetComponentsInChildren<Rigidbody>()) {
        if (part->Owner().Name() != "spine1" && part->Owner().Name() != "armRL") continue;
        auto* hold = part->Owner().AddComponent<FixedJoint>();
        hold->SetConnectedBody(seat);
        hold->SetBreakForce(7500);
        hold->SetBreakTorque(7500);
    }
}

void ResetAll() {
    World::Get().Reset();
    Time::Driver::Reset();
    PhysicsWorld::Get().Reset();
}

// One physics step of a 14-part ragdoll on a 10-part vehicle driving through a level of
// 200 static colliders with 50 dynamic props.
void BM_RagdollOnVehicleStep(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    Assets::SetRoot(FLING_SOURCE_DIR "/assets");
    RegisterPhysicsTypes();
    RegisterGraphicsTypes();  // the ragdoll file draws its parts
    ResetAll();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    // 100 ground segments of a 1 km road and 100 bumps, ramps and ledges.
    for (int i = 0; i < 100; ++i) StaticBox("road", {i * 10.0f, -0.5f + 0.1f * unit(random)}, {10.2f, 1});
    for (int i = 0; i < 100; ++i)
        StaticBox("bump", {15.0f + i * 9.0f, 0.0f}, {3.0f + unit(random), 0.1f}, -3 + 6 * unit(random));
    for (int i = 0; i < 50; ++i) {
        glm::vec2 at{8.0f + i * 6.0f, 1.0f};
        if (i % 2) {
            DynamicBox("crate", nullptr, at, {0.3f, 0.3f}, 0.5f);
        } else {
            auto* ball = GameObject::Create("ball");
            ball->GetTransform().SetPosition({at, 0});
            ball->AddComponent<Rigidbody>();
            ball->GetComponent<Rigidbody>()->SetMass(0.5f);
            ball->AddComponent<CircleCollider>()->SetRadius(0.15f);
        }
    }
    Rigidbody* chassis = Vehicle({0, 1.5f});
    RagdollOn(chassis, {0, 3.5f});
    // Drive off, then measure the run (about 20 s of game time).
    for (int i = 0; i < 50; ++i) PhysicsWorld::Get().Step();
    int subSteps = 0, steps = 0, awake = 0;
    for (auto _ : state) {
        PhysicsWorld::Get().Step();
        // Counting costs well under a microsecond next to the step.
        subSteps += PhysicsWorld::Get().LastSubSteps();
        for (b2Body* b = PhysicsWorld::Get().Native().GetBodyList(); b; b = b->GetNext())
            awake += b->GetType() == b2_dynamicBody && b->IsAwake();
        ++steps;
    }
    state.counters["bodies"] = PhysicsWorld::Get().BodyCount();
    state.counters["awake"] = steps ? static_cast<double>(awake) / steps : 0;
    state.counters["sub-steps"] = steps ? static_cast<double>(subSteps) / steps : 0;
    state.counters["metres"] = chassis->Position().x;
    ResetAll();
}
BENCHMARK(BM_RagdollOnVehicleStep)->Unit(benchmark::kMillisecond)->Iterations(1000);

// 1,000 boxes dropped in a pile, stepped until they settle: physics steps per second.
void BM_ThousandBoxesSettling(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    for (auto _ : state) {
        state.PauseTiming();
        ResetAll();
        StaticBox("floor", {0, -0.5f}, {60, 1});
        StaticBox("left", {-12, 10}, {1, 20});
        StaticBox("right", {12, 10}, {1, 20});
        for (int row = 0; row < 50; ++row)
            for (int column = 0; column < 20; ++column)
                DynamicBox("box", nullptr, {-10.0f + column * 1.05f + (row % 2) * 0.3f, 0.6f + row * 1.05f}, {1, 1}, 1);
        state.ResumeTiming();
        for (int i = 0; i < 300; ++i) PhysicsWorld::Get().Step();
    }
    state.counters["steps/s"] = benchmark::Counter(300.0 * state.iterations(), benchmark::Counter::kIsRate);
    ResetAll();
}
BENCHMARK(BM_ThousandBoxesSettling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
