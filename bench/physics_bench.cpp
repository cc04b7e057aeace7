// Physics step costs: a run's worth of bodies (ragdoll on a vehicle in a level), and a
// pile of boxes as a stress figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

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

// The layer against raw Box2D on the same worlds: a 1,000-box pile settling and a
// 40-row pyramid. Each scene is one list of boxes; the layer builds it from components,
// the twin straight in a b2World with the shapes, masses, friction, iterations and
// sub-steps the layer gives Box2D, so the difference is the layer's own work.
struct SceneBox {
    glm::vec2 at;
    glm::vec2 size;
    bool dynamic;
};

std::vector<SceneBox> Pile() {
    std::vector<SceneBox> boxes = {{{0, -0.5f}, {60, 1}, false}, {{-12, 10}, {1, 20}, false}, {{12, 10}, {1, 20}, false}};
    for (int row = 0; row < 50; ++row)
        for (int column = 0; column < 20; ++column)
            boxes.push_back({{-10.0f + column * 1.05f + (row % 2) * 0.3f, 0.6f + row * 1.05f}, {1, 1}, true});
    return boxes;
}

std::vector<SceneBox> Pyramid() {
    std::vector<SceneBox> boxes = {{{0, -0.5f}, {80, 1}, false}};
    constexpr int rows = 40;
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < rows - row; ++i)
            boxes.push_back({{(i - (rows - row - 1) * 0.5f) * 1.0f, 0.5f + row * 1.0f}, {1, 1}, true});
    return boxes;
}

void BuildLayer(const std::vector<SceneBox>& boxes) {
    ResetAll();
    for (const SceneBox& b : boxes) {
        if (b.dynamic) {
            DynamicBox("box", nullptr, b.at, b.size, 1);
        } else {
            StaticBox("ground", b.at, b.size);
        }
    }
}

/// The twin: what the layer hands Box2D for the same boxes.
struct RawWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    int lastSubSteps = 0;

    explicit RawWorld(const std::vector<SceneBox>& boxes) {
        world.SetAutoClearForces(false);  // as the layer: forces act over every sub-step
        for (const SceneBox& b : boxes) {
            b2BodyDef def;
            def.type = b.dynamic ? b2_dynamicBody : b2_staticBody;
            def.position.Set(b.at.x, b.at.y);
            if (b.dynamic) def.angularDamping = 0.05f;  // the layer's default angular drag
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape shape;
            // The layer insets polygons by the skin, so rounded boxes touch where drawn.
            shape.SetAsBox(b.size.x * 0.5f - b2_polygonRadius, b.size.y * 0.5f - b2_polygonRadius);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1.0f;
            fixture.friction = 0.6f;
            body->CreateFixture(&fixture);
            if (b.dynamic) {
                b2MassData shapes;
                body->GetMassData(&shapes);
                b2MassData mass{1.0f, shapes.center, shapes.I / shapes.mass};
                body->SetMassData(&mass);
            }
        }
    }

    /// One 0.02 s step as the layer takes it: at least two sub-steps, more when the
    /// fastest body would move or turn too far in one.
    void Step() {
        constexpr float dt = 0.02f;
        float rate = 0.0f, speed = 0.0f;
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
            if (!b->IsAwake() || !b->IsEnabled()) continue;
            rate = std::max(rate, std::fabs(b->GetAngularVelocity()));
            speed = std::max(speed, b->GetLinearVelocity().Length());
        }
        const float need = std::max(rate * dt / (0.9f * b2_maxRotation), speed * dt / (0.9f * b2_maxTranslation));
        const int subSteps = std::clamp(std::max(2, static_cast<int>(std::ceil(need))), 1, PhysicsWorld::MaxSubSteps);
        lastSubSteps = subSteps;
        for (int i = 0; i < subSteps; ++i) world.Step(dt / static_cast<float>(subSteps), 8, 3);
        world.ClearForces();
    }
};

constexpr int SceneSteps = 300;

using SceneMaker = std::vector<SceneBox> (*)();

void LayerScene(benchmark::State& state, SceneMaker scene) {
    Log::SetConsoleLevel(LogLevel::Error);
    const std::vector<SceneBox> boxes = scene();
    for (auto _ : state) {
        state.PauseTiming();
        BuildLayer(boxes);
        state.ResumeTiming();
        for (int i = 0; i < SceneSteps; ++i) PhysicsWorld::Get().Step();
    }
    state.counters["steps/s"] = benchmark::Counter(double(SceneSteps) * state.iterations(), benchmark::Counter::kIsRate);
    ResetAll();
}

void RawScene(benchmark::State& state, SceneMaker scene) {
    const std::vector<SceneBox> boxes = scene();
    for (auto _ : state) {
        state.PauseTiming();
        auto raw = std::make_unique<RawWorld>(boxes);
        state.ResumeTiming();
        for (int i = 0; i < SceneSteps; ++i) raw->Step();
        state.PauseTiming();
        raw.reset();
        state.ResumeTiming();
    }
    state.counters["steps/s"] = benchmark::Counter(double(SceneSteps) * state.iterations(), benchmark::Counter::kIsRate);
}

// The ratio itself: each iteration runs both worlds through the whole scene, one
// after the other (the first one alternating), so a busy machine slows both alike while
// each steps with its own data in the caches, as a game does. The goal is a ratio of
// 1.05 or below.
void LayerOverRaw(benchmark::State& state, SceneMaker scene) {
    Log::SetConsoleLevel(LogLevel::Error);
    using Clock = std::chrono::steady_clock;
    const std::vector<SceneBox> boxes = scene();
    double layerSeconds = 0, rawSeconds = 0;
    double subLayer = 0, subRaw = 0;
    std::unique_ptr<RawWorld> lastRaw;
    bool layerFirst = true;
    for (auto _ : state) {
        BuildLayer(boxes);
        lastRaw.reset();
        auto raw = std::make_unique<RawWorld>(boxes);
        auto runLayer = [&] {
            const auto start = Clock::now();
            for (int i = 0; i < SceneSteps; ++i) {
                PhysicsWorld::Get().Step();
                subLayer += PhysicsWorld::Get().LastSubSteps();
            }
            layerSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        };
        auto runRaw = [&] {
            const auto start = Clock::now();
            for (int i = 0; i < SceneSteps; ++i) {
                raw->Step();
                subRaw += raw->lastSubSteps;
            }
            rawSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        };
        if (layerFirst) {
            runLayer();
            runRaw();
        } else {
            runRaw();
            runLayer();
        }
        layerFirst = !layerFirst;
        lastRaw = std::move(raw);
    }
    auto awake = [](b2World& w) {
        int n = 0;
        for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->GetType() == b2_dynamicBody && b->IsAwake();
        return n;
    };
    state.counters["sub layer"] = subLayer / (double(SceneSteps) * state.iterations());
    state.counters["sub raw"] = subRaw / (double(SceneSteps) * state.iterations());
    state.counters["layer/raw"] = rawSeconds > 0 ? layerSeconds / rawSeconds : 0;
    state.counters["awake layer"] = awake(PhysicsWorld::Get().Native());
    state.counters["awake raw"] = awake(lastRaw->world);
    state.counters["contacts layer"] = PhysicsWorld::Get().Native().GetContactCount();
    state.counters["contacts raw"] = lastRaw->world.GetContactCount();
    state.counters["layer ms/step"] = layerSeconds * 1000 / (double(SceneSteps) * state.iterations());
    state.counters["raw ms/step"] = rawSeconds * 1000 / (double(SceneSteps) * state.iterations());
    ResetAll();
}

// 1,000 boxes dropped in a pile, stepped until they settle: physics steps per second.
void BM_ThousandBoxesSettling(benchmark::State& state) { LayerScene(state, &Pile); }
BENCHMARK(BM_ThousandBoxesSettling)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_ThousandBoxesSettlingRawBox2D(benchmark::State& state) { RawScene(state, &Pile); }
BENCHMARK(BM_ThousandBoxesSettlingRawBox2D)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_PyramidOfFortyRows(benchmark::State& state) { LayerScene(state, &Pyramid); }
BENCHMARK(BM_PyramidOfFortyRows)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_PyramidOfFortyRowsRawBox2D(benchmark::State& state) { RawScene(state, &Pyramid); }
BENCHMARK(BM_PyramidOfFortyRowsRawBox2D)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_LayerOverRawPile(benchmark::State& state) { LayerOverRaw(state, &Pile); }
BENCHMARK(BM_LayerOverRawPile)->Unit(benchmark::kMillisecond)->Iterations(4);
void BM_LayerOverRawPyramid(benchmark::State& state) { LayerOverRaw(state, &Pyramid); }
BENCHMARK(BM_LayerOverRawPyramid)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
