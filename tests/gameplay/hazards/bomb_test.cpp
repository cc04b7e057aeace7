// Bombs: set off by a hard enough hit, exploding once however many causes meet, pushing
// bodies away, hurting the doll and setting off their neighbours.

#include "gameplay/hazards/bomb.h"

#include <algorithm>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "tests/gameplay/hazards/hazard_fixture.h"

namespace hazardtest {
namespace {

class BombTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        _game = MakeRun();
        Record(*_game);
    }

    /// A bomb resting in the air (gravity off) at `at`.
    static Bomb* MakeBomb(glm::vec2 at, const std::string& name = "bomb") {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform().SetPosition({at, 0});
        go->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);
        go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* bomb = go->AddComponent<Bomb>();
        bomb->_blowRadius = 4.0f;
        return bomb;
    }

    Game* _game = nullptr;
};

TEST_F(BombTest, HitSetsItOffFromTheTriggerSpeed) {
    // 10 of the rules' speed units are 2.5 m/s.
    struct Case {
        float speed;
        bool blows;
    };
    for (Case c : {Case{2.45f, false}, Case{2.55f, true}}) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        RegisterGameTypes();
        _game = MakeRun();
        Bomb* bomb = MakeBomb({2, 0});
        engine::Rigidbody* box = Box({0, 0});
        box->SetUseGravity(false);
        box->SetVelocity({c.speed, 0});
        Physics(40);
        EXPECT_EQ(bomb->IsBlowed(), c.blows) << c.speed;
    }
}

TEST_F(BombTest, ExplodesOnceWhenDelayArrowAndTimerMeet) {
    Bomb* bomb = MakeBomb({0, 0});
    bomb->_blowDelay = 0.3f;
    bomb->_blowTimer = 0.5f;
    // Long smoke keeps the object alive past the delay and the timer.
    auto* smoke = engine::GameObject::Create("smoke", &bomb->Owner());
    auto* particles = smoke->AddComponent<engine::ParticleSystem>();
    particles->Duration = 3.0f;
    bomb->_blowParticles = particles;
    engine::Rigidbody* box = Box({1.5f, 0});
    box->SetUseGravity(false);
    Step(1);

    _game->StartFlingout.Invoke();
    bomb->BlowDelayed();  // triggered, waiting 0.3 s
    EXPECT_TRUE(bomb->IsBlowed());
    EXPECT_FALSE(bomb->HasExploded());
    bomb->Blow(0.0f);  // an arrow strikes it meanwhile
    EXPECT_TRUE(bomb->HasExploded());
    Physics(10);
    float speedAfterBlast = glm::length(box->Velocity());
    EXPECT_GT(speedAfterBlast, 1.0f);
    box->SetVelocity({0, 0});
    Physics(40);  // the delay and the timer run out
    EXPECT_EQ(Recorded(*_game, "Blow"), 1);
    EXPECT_LT(glm::length(box->Velocity()), 0.01f) << "a second blast pushed the box";
}

TEST_F(BombTest, BlastPushesAwayChainsNeighboursAndHurtsTheDoll) {
    Floor({0, -5}, {60, 10});
    Doll* doll = MakeDoll("Simple", "1 Standing", {2.0f, 0.0f});
    ASSERT_NE(doll, nullptr);
    Step(2);
    doll->StartSimulate(0.0f);
    HitCounter counter(*doll);
    Bomb* first = MakeBomb({0, 1}, "bomb a");
    Bomb* second = MakeBomb({-2, 1}, "bomb b");
    Bomb* far = MakeBomb({-20, 1}, "bomb c");
    Step(1);
    first->Blow(0.0f);
    Physics(4);  // the blast grows 0.8 m a step and reaches the neighbour in its fourth
    EXPECT_TRUE(second->IsBlowed());
    Physics(10);                      // 0.08 to 0.12 s later it goes off
    EXPECT_TRUE(second->HasExploded());
    EXPECT_FALSE(far->IsBlowed());
    EXPECT_GT(doll->Part("spine1")->Body()->Velocity().x, 0.5f);  // thrown away from the blast
    EXPECT_GE(counter.hits, 1);
    EXPECT_EQ(Recorded(*_game, "Blow"), 2);
}

TEST_F(BombTest, StackedBlastsNeverThrowALightBodyOutOfTheLevel) {
    engine::Rigidbody* foot = Box({0, 0}, {0.2f, 0.1f}, 0.5f, "foot");
    foot->SetUseGravity(false);
    std::vector<Bomb*> bombs;
    for (int i = 0; i < 6; ++i) {
        Bomb* bomb = MakeBomb({-0.8f - 0.1f * i, 0.0f}, "bomb " + std::to_string(i));
        bomb->_blowForce = 150.0f;
        bombs.push_back(bomb);
    }
    Step(1);
    float fastest = 0.0f;
    for (Bomb* bomb : bombs) bomb->Blow(0.0f);
    for (int i = 0; i < 10; ++i) {
        Physics(1);
        fastest = std::max(fastest, glm::length(foot->Velocity()));
    }
    EXPECT_GT(fastest, 20.0f);
    EXPECT_LE(fastest, Bomb::MaxBlastSpeed + 0.5f);
}

// The cap limits the speed a blast adds; a body that was already faster (a doll
// falling past, a launched vehicle) is not braked by the explosion.
TEST_F(BombTest, BlastCapNeverSlowsABodyThatWasAlreadyFaster) {
    struct Case {
        float speedBefore;
        float lowest, highest;  // of the speed after each step the blast reaches it
    };
    for (Case c : {Case{60.0f, 59.5f, 60.5f}, Case{0.0f, 0.0f, Bomb::MaxBlastSpeed + 0.5f}}) {
        ResetEngine();
        engine::PhysicsWorld::Get().Reset();
        RegisterGameTypes();
        _game = MakeRun();
        engine::Rigidbody* body = Box({0.5f, 0}, {0.2f, 0.1f}, 0.5f, "foot");
        body->SetUseGravity(false);
        Bomb* bomb = MakeBomb({0.0f, 0.0f});
        bomb->_blowForce = 150.0f;
        Step(1);
        bomb->Blow(0.0f);
        float lowest = 1e9f, highest = 0.0f;
        for (int i = 0; i < 5; ++i) {
            // Held in the blast's reach, flying across it at its own speed.
            body->Owner().GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
            body->SetVelocity({0.0f, c.speedBefore});
            Physics(1);
            const float speed = glm::length(body->Velocity());
            if (speed != c.speedBefore) lowest = std::min(lowest, speed);
            highest = std::max(highest, speed);
        }
        EXPECT_GE(lowest, c.lowest) << c.speedBefore;
        EXPECT_LE(highest, c.highest) << c.speedBefore;
        EXPECT_LT(lowest, 1e9f) << c.speedBefore << ": the blast reached it";
        if (c.speedBefore == 0.0f) EXPECT_GT(highest, 20.0f);
    }
}

TEST_F(BombTest, ReplayedBlowTakesItsTimeAndRefusesAText) {
    Bomb* bomb = MakeBomb({0, 0});
    Step(1);
    EXPECT_EQ(bomb->Owner().SendMessage("Blow", engine::MethodArg("soon")), 0);
    EXPECT_FALSE(bomb->HasExploded());
    EXPECT_EQ(bomb->Owner().SendMessage("Blow", engine::MethodArg(1.5f)), 1);
    EXPECT_TRUE(bomb->HasExploded());
}

TEST_F(BombTest, OutsideARunItHangsStillAndExplodesWithoutBlast) {
    engine::World::Destroy(&_game->Owner());
    Step(1);
    Bomb* bomb = MakeBomb({0, 0});
    EXPECT_TRUE(bomb->Owner().GetComponent<engine::Rigidbody>()->IsKinematic());
    engine::Rigidbody* box = Box({1, 0});
    box->SetUseGravity(false);
    bomb->Blow(2.0f);
    Physics(10);
    EXPECT_TRUE(bomb->HasExploded());
    EXPECT_LT(glm::length(box->Velocity()), 0.01f);
}

}  // namespace
}  // namespace hazardtest
