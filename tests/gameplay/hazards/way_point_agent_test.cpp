// Waypoint walkers: walking a graph node by node, dwelling where a behaviour says, and
// staying put without a collection.

#include "gameplay/hazards/way_point_agent.h"

#include <algorithm>

#include "engine/core/time.h"
#include "gameplay/hazards/way_point.h"
#include "tests/gameplay/hazards/hazard_fixture.h"

namespace hazardtest {
namespace {

/// Stands in for a walk animation's root motion: moves toward the target while moving.
class StridingAgent : public WayPointAgent {
public:
    float Speed = 5.0f;
    // Gets an entry when the current point changes, not one per frame, so it reads as the route
    // taken.
    std::vector<WayPoint*> Visited;

protected:
    void OnFrame() override {
        // The base goes first, so the point recorded below is the one it has settled on in this
        // frame.
        WayPointAgent::OnFrame();
        if (Visited.empty() || Visited.back() != CurrentPoint()) Visited.push_back(CurrentPoint());
        if (!IsMoving()) return;
        glm::vec3 to = TargetPosition() - GetTransform().Position();
        float step = Speed * engine::Time::DeltaTime();
        // The move is shortened only when the target is farther than one step, so the last move
        // lands exactly on it. It also keeps normalize away from a zero vector.
        if (glm::length(to) > step) to = glm::normalize(to) * step;
        GetTransform().Translate(to);
    }
};

class WayPointAgentTest : public HazardTest {
protected:
    static WayPoint* Node(engine::GameObject* parent, const std::string& name, glm::vec2 at) {
        auto* go = engine::GameObject::Create(name, parent);
        go->GetTransform().SetPosition({at, 0});
        auto* node = go->AddComponent<WayPoint>();
        // A zone without size makes the target the node itself, so the tests can compare
        // positions.
        node->_zone = glm::vec3(0.0f);
        return node;
    }
    // A link runs one way only; a node that is never a source is the end of the walk.
    static void Link(WayPoint* from, WayPoint* to) { from->_pointPaths.push_back({to, {"walk"}}); }
};

TEST_F(WayPointAgentTest, WalksThePathAndStopsAtTheLastNode) {
    auto* graph = engine::GameObject::Create("graph");
    // The graph stays inactive until its nodes, links and behaviours are in place, so the
    // collection does not start on half a graph.
    graph->SetActive(false);
    graph->AddComponent<WayPointCollection>();
    WayPoint* a = Node(graph, "a", {0, 0});
    WayPoint* b = Node(graph, "b", {5, 0});
    WayPoint* c = Node(graph, "c", {5, 5});
    Link(a, b);
    Link(b, c);
    WayPointBehavior rest;
    // Equal limits fix the dwell at exactly 1 s.
    rest._minStateTime = rest._maxStateTime = 1.0f;
    b->_behaviors.push_back(rest);
    graph->SetActive(true);

    auto* go = engine::GameObject::Create("walker");
    // The walker is activated only once its start point is set, so it does not wake without one.
    go->SetActive(false);
    auto* walker = go->AddComponent<StridingAgent>();
    walker->_startPoint = a;
    go->SetActive(true);
    EXPECT_EQ(go->GetTransform().Position(), glm::vec3(0.0f));

    Step(60);  // 1 s: at b, dwelling
    // Arrival can count up to 0.725 early, after about 0.86 s of walking, and the 1 s dwell is
    // then still running.
    EXPECT_EQ(walker->CurrentPoint(), b);
    EXPECT_FALSE(walker->IsMoving());
    // It counts as arrived within 0.1 + speed x transition / 2 and then settles in.
    EXPECT_NEAR(go->GetTransform().Position().x, 5.0f, 0.725f);
    // These 2.5 s cover the rest of the dwell and the 1 s walk to c, with time to spare for coming
    // to rest.
    Step(150);
    EXPECT_EQ(walker->CurrentPoint(), c);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_NEAR(go->GetTransform().Position().y, 5.0f, 0.725f);
    // It starts standing on a, so it leaves a at once.
    EXPECT_EQ(walker->Visited, (std::vector<WayPoint*>{b, c}));
}

TEST_F(WayPointAgentTest, WithoutACollectionItNeverSetsOff) {
    WayPoint* a = Node(nullptr, "a", {0, 0});
    WayPoint* b = Node(nullptr, "b", {5, 0});
    Link(a, b);
    auto* go = engine::GameObject::Create("walker");
    go->SetActive(false);
    auto* walker = go->AddComponent<StridingAgent>();
    walker->_startPoint = a;
    go->SetActive(true);
    Step(60);
    // The start point is still taken as the current one; only the setting off is missing.
    EXPECT_EQ(walker->CurrentPoint(), a);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_EQ(go->GetTransform().Position(), glm::vec3(0.0f));
}

TEST_F(WayPointAgentTest, LockedAxesKeepTheWalkersOwnCoordinates) {
    auto* go = engine::GameObject::Create("walker");
    go->GetTransform().SetPosition({1, 2, 3});
    auto* walker = go->AddComponent<StridingAgent>();
    WayPoint* node = Node(nullptr, "n", {10, 20});
    node->_zone = {4, 4, 4};
    walker->_lockYPosition = walker->_lockZPosition = true;
    // The target may differ from call to call, so twenty are tried against the zone's x range, 10
    // plus or minus 2. Y and z must come from the walker (2 and 3), not from the node (20 and 0).
    for (int i = 0; i < 20; ++i) {
        glm::vec3 target = walker->GetNewPosition(*node);
        EXPECT_GE(target.x, 8.0f);
        EXPECT_LE(target.x, 12.0f);
        EXPECT_EQ(target.y, 2.0f);
        EXPECT_EQ(target.z, 3.0f);
    }
}

}  // namespace
}  // namespace hazardtest
