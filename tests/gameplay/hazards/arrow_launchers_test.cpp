// The two arrow launchers: the trigger zone's volley (one arrow after each delay, fired
// once however often the doll enters) and the turret that holds its arrow while the
// doll is out of range.

#include "gameplay/hazards/arrows_launcher.h"
#include "gameplay/hazards/bow_turrel.h"

#include "gameplay/doll/doll_part.h"
#include "gameplay/hazards/arrow.h"
#include "gameplay/run/run_context.h"
#include "tests/gameplay/hazards/hazard_fixture.h"

namespace hazardtest {
namespace {

class ArrowLaunchersTest : public HazardTest {
protected:
    void SetUp() override {
        HazardTest::SetUp();
        _game = MakeRun();
        Record(*_game);
        engine::PhysicsWorld::Get().SetGravity({0, 0});
    }
    /// The inactive object the launchers copy their arrows from.
    static engine::GameObject* ArrowTemplate(engine::GameObject* parent) {
        auto* go = engine::GameObject::Create("arrow", parent);
        go->SetLayer(Arrow::ArrowsLayer);
        go->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.04f});
        go->AddComponent<Arrow>()->_speed = 20.0f;
        go->SetActive(false);
        return go;
    }
    int Shots() { return Recorded(*_game, "PlayShootSound"); }

    Game* _game = nullptr;
};

TEST_F(ArrowLaunchersTest, ZoneLoosesOneArrowAfterEachDelayAndOnlyOnce) {
    auto* zone = engine::GameObject::Create("launcher");
    zone->GetTransform().SetPosition({0, 20, 0});
    zone->AddComponent<engine::BoxCollider>()->SetSize({4, 4});
    auto* launcher = zone->AddComponent<ArrowsLauncher>();
    launcher->_arrowTemplate = ArrowTemplate(zone);
    launcher->_arrowsCount = 3;
    launcher->_arrowsDelay = 0.5f;
    Doll* doll = MakeDoll();
    ASSERT_NE(doll, nullptr);
    Step(1);
    ASSERT_EQ(launcher->Arrows().size(), 3u);

    auto* box = Box({30, 30});  // no doll part: no volley
    launcher->OnTriggerEnter(*box->Owner().GetComponent<engine::Collider>());
    Step(60);
    EXPECT_EQ(Shots(), 0);

    engine::Collider& part = *doll->Part(Doll::Head)->Owner().GetComponent<engine::Collider>();
    launcher->OnTriggerEnter(part);
    struct Moment {
        double seconds;  // since the doll entered
        int shots;
    };
    double elapsed = 0.0;
    for (Moment m : {Moment{0.4, 0}, Moment{0.6, 1}, Moment{0.9, 1}, Moment{1.1, 2}, Moment{1.6, 3}, Moment{3.0, 3}}) {
        Step(static_cast<int>((m.seconds - elapsed) * 60.0 + 0.5));
        elapsed = m.seconds;
        if (m.seconds == 0.6) launcher->OnTriggerEnter(part);  // entering again starts nothing new
        EXPECT_EQ(Shots(), m.shots) << m.seconds << " s";
    }
}

// The run as the turret sees it: the recorder of the test's run and a doll point the
// test moves by hand.
class DollAt : public RunContext {
public:
    explicit DollAt(Game& game) : _game(game) { Install(this); }
    void AddPoints(ScoreType type, std::int32_t amount) override { _game.AddPoints(type, amount); }
    RunTally& Tally() override { return _game.Tally(); }
    const Goal* CurrentGoal() const override { return nullptr; }
    float GoalProgress() const override { return 0; }
    void SetGoalProgress(float) override {}
    ReplayManager* Recorder() const override { return _game.GetReplayManager(); }
    std::optional<glm::vec2> FollowPoint() const override { return point; }
    Vehicle* RunVehicle() const override { return nullptr; }
    CameraFollow* Camera() const override { return nullptr; }
    bool IsCustomLevel() const override { return false; }
    engine::Event<>& Launched() override { return launched; }

    glm::vec2 point{0.0f, 0.0f};
    engine::Event<> launched;

private:
    Game& _game;
};

TEST_F(ArrowLaunchersTest, TurretHoldsItsArrowWhileTheDollIsOutOfRange) {
    DollAt run(*_game);
    run.point = {0, -40};
    auto* base = engine::GameObject::Create("turret base");
    auto* bow = engine::GameObject::Create("bow", base);
    auto* turret = bow->AddComponent<BowTurrel>();
    turret->_arrowTemplate = ArrowTemplate(base);
    turret->_shoots = 2;
    turret->_shootFrequency = 0.5f;
    turret->_radius = 10.0f;
    Step(1);
    ASSERT_EQ(turret->Arrows().size(), 2u);
    run.launched.Invoke();
    Step(60 * 2);
    EXPECT_EQ(turret->NextArrow(), 0) << "out of range it holds its arrow";
    EXPECT_EQ(Shots(), 0);

    run.point = {0, -8};
    Step(2);
    EXPECT_EQ(turret->NextArrow(), 1) << "in range it fires at once, the wait being over";
    Step(18);  // 0.3 s: the next waits its own half second
    EXPECT_EQ(turret->NextArrow(), 1);
    Step(18);
    EXPECT_EQ(turret->NextArrow(), 2);
    EXPECT_EQ(Shots(), 2);
}

}  // namespace
}  // namespace hazardtest
