/*
 * Gives physics tests an empty world before and after each test, plus helpers that fill it and
 * advance it. A test places objects with the builders, moves time on in whole fixed steps, and
 * then reads the returned bodies or a Recorder added as a component to an object. The Recorder
 * only accumulates, so its numbers cover its whole life unless a test clears them. The physics
 * world is reached through one global accessor, which is why both setup and teardown reset it.
 */
#pragma once
// A clean physics world per test, small builders for bodies and ground, and a listener
// that records what it hears.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/engine_fixture.h"

namespace physicstest {

/// Counts every callback and keeps the numbers of the last contact of each kind.
struct Recorder : engine::Component, engine::PhysicsListener {
    struct Contact {
        glm::vec2 relativeVelocity{0.0f};
        std::vector<engine::ContactPoint> points;
        std::string other;
    };
    int begins = 0, stays = 0, ends = 0;
    int enters = 0, triggerStays = 0, exits = 0;
    int breaks = 0;
    float breakForce = 0.0f;
    Contact firstBegin, lastStay;
    std::vector<std::string> entered;

    // Takes values out of the collision so a test can read them after the callback has returned. A
    // collision without an other object gives an empty name.
    static Contact Copy(const engine::Collision& c) {
        return {c.RelativeVelocity, c.Contacts, c.OtherObject ? c.OtherObject->Name() : std::string()};
    }
    void OnContactBegin(const engine::Collision& c) override {
        // The count is tested before it goes up, so only the very first contact is stored; later
        // begins raise the counter alone.
        if (begins++ == 0) firstBegin = Copy(c);
    }
    void OnContactStay(const engine::Collision& c) override {
        ++stays;
        // Overwritten on every stay, unlike the first begin, so it shows the latest contact.
        lastStay = Copy(c);
    }
    void OnContactEnd(const engine::Collision&) override { ++ends; }
    void OnTriggerEnter(engine::Collider& other) override {
        ++enters;
        entered.push_back(other.Owner().Name());
    }
    void OnTriggerStay(engine::Collider&) override { ++triggerStays; }
    void OnTriggerExit(engine::Collider&) override { ++exits; }
    void OnJointBreak(engine::Joint&, float force) override {
        ++breaks;
        breakForce = force;
    }
};

class PhysicsTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PhysicsWorld::Get().Reset();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PhysicsWorld::Get().Reset();
    }

    /// Runs `steps` frames of exactly one physics step each, through the frame loop.
    static void Physics(int steps) { Step(steps, engine::Time::FixedDeltaTime); }

    /// Static scenery: a box of `size` centred at `center`.
    static engine::GameObject* Ground(glm::vec2 center = {0, -0.5f}, glm::vec2 size = {40, 1},
                                      const std::string& name = "ground") {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition({center, 0});
        // No Rigidbody is added, so queries that hit this collider report a null body.
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    // Returns the body rather than the object; tests reach the object through Owner().
    static engine::Rigidbody* Box(const std::string& name, glm::vec2 at, glm::vec2 size = {1, 1}, float mass = 1) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition({at, 0});
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return body;
    }

    static engine::Rigidbody* Ball(const std::string& name, glm::vec2 at, float radius = 0.5f, float mass = 1) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition({at, 0});
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        go->AddComponent<engine::CircleCollider>()->SetRadius(radius);
        return body;
    }
};

}  // namespace physicstest
