/*
 * Checks the order in which the engine calls a component's lifecycle methods. A recording
 * component appends one entry per call to a shared list, and a test builds a small object tree,
 * advances the loop with Step() or changes active flags, then compares the list with the exact
 * sequence it expects. Reading the list also empties it, so a comparison covers just what happened
 * since the last read. Later tests cover deferred destruction, exceptions thrown in callbacks, and
 * the order of component queries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// One list for all recorders, so that the order between different objects shows too. It outlives a
// single test, which is why the fixture clears it.
std::vector<std::string> g_events;

/// Records every lifecycle call as "<object>.<call>".
class Recorder : public Component {
public:
    // Runs after "frame" has been noted, so whatever the callback triggers is listed behind the
    // entry of the call that caused it. An empty function is skipped.
    std::function<void(Recorder&)> onFrame;
    std::function<void(Recorder&)> onCreate;

protected:
    void OnCreate() override {
        Note("create");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override {
        Note("frame");
        if (onFrame) onFrame(*this);
    }
    void OnAfterFrame() override { Note("after"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* what) { g_events.push_back(ObjectName() + "." + what); }
};

class LifecycleTest : public enginetest::EngineTest {
protected:
    // The base fixture is set up first; the clearing comes after it, so the test body begins with
    // an empty list.
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
    }
    // Hands over the list and leaves an empty one in its place. Calling it without using the
    // result discards the events of the setup steps.
    static std::vector<std::string> Take() { return std::exchange(g_events, {}); }
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, AddToActiveObjectCreatesAndEnablesAtOnceAndStartsNextFrame) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Events{"a.create", "a.enable"}));
    Step();
    EXPECT_EQ(Take(), (Events{"a.start", "a.frame", "a.after"}));
}

TEST_F(LifecycleTest, InactiveHierarchyWaitsUntilActivatedParentFirst) {
    auto* root = GameObject::Create("root");
    root->SetActive(false);
    auto* child = GameObject::Create("child", root);
    auto* grandchild = GameObject::Create("grand", child);
    root->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    grandchild->AddComponent<Recorder>();
    // Switched off on its own while the root is still inactive, so activating the root must leave
    // it out until it is activated itself.
    grandchild->SetActive(false);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    root->SetActive(true);
    EXPECT_EQ(Take(), (Events{"root.create", "root.enable", "child.create", "child.enable"}));
    grandchild->SetActive(true);
    EXPECT_EQ(Take(), (Events{"grand.create", "grand.enable"}));

    root->SetActive(false);
    EXPECT_EQ(Take(), (Events{"root.disable", "child.disable", "grand.disable"}));
    root->SetActive(true);  // created once only
    EXPECT_EQ(Take(), (Events{"root.enable", "child.enable", "grand.enable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabled) {
    auto* a = GameObject::Create("a");
    a->SetActive(false);
    auto* r = a->AddComponent<Recorder>();
    // Disabled before the object first becomes active: creation depends on the object alone,
    // enabling and starting on the component's own flag as well.
    r->SetEnabled(false);
    a->SetActive(true);
    EXPECT_EQ(Take(), (Events{"a.create"}));
    Step();
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Events{"a.enable"}));
    Step();
    EXPECT_EQ(Take(), (Events{"a.start", "a.frame", "a.after"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringFrameStartsOnTheNextFrame) {
    auto* spawner = GameObject::Create("spawner");
    auto* r = spawner->AddComponent<Recorder>();
    bool spawned = false;
    // The flag limits this to one spawn; without it the second Step() would create another "late"
    // and the expected list would not hold.
    r->onFrame = [&](Recorder&) {
        if (spawned) return;
        spawned = true;
        GameObject::Create("late")->AddComponent<Recorder>();
    };
    Take();
    Step();
    EXPECT_EQ(Take(), (Events{"spawner.start", "spawner.frame", "late.create", "late.enable", "spawner.after"}));
    Step();
    // "late.start" stands before "spawner.frame": pending starts run before the frame calls of all
    // objects, not just before the object's own.
    EXPECT_EQ(Take(), (Events{"late.start", "spawner.frame", "late.frame", "spawner.after", "late.after"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesReadNone) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* child = GameObject::Create("child", a);
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    Handle<Recorder> childRecorder = child->AddComponent<Recorder>();
    Handle<GameObject> ha(a), hb(b);
    Step();
    Take();

    // "a" destroys "b" during its frame step; "b" still runs this frame, then goes.
    a->GetComponent<Recorder>()->onFrame = [&](Recorder&) { World::Destroy(hb.Get()); World::Destroy(ha.Get()); };
    // "b" was passed to Destroy first, so its entries precede those of "a" and its child. No
    // "after" entry appears, because both were already marked when that phase came.
    Step();
    // Destroyed objects get no further calls this frame; they go at its end, children first.
    EXPECT_EQ(Take(), (Events{"a.frame", "b.disable", "b.destroy", "child.disable", "child.destroy", "a.disable",
                              "a.destroy"}));
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hb);
    // The child was never passed to Destroy itself; its component goes because the parent goes.
    EXPECT_FALSE(childRecorder);
    EXPECT_TRUE(World::Get().Roots().empty());
}

TEST_F(LifecycleTest, DestroyingInOnDestroyIsFlushedTheSameFrame) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    Handle<GameObject> hb(b);
    // Destroys another object from inside its own destruction, which adds work while the
    // end-of-frame removal is already running.
    struct Chain : Component {
        Handle<GameObject> next;
        void OnDestroy() override { World::Destroy(next.Get()); }
    };
    a->AddComponent<Chain>()->next = hb;
    World::Destroy(a);
    // A single step has to remove both: "a" is removed, its OnDestroy queues "b", and "b" must not
    // wait for another frame.
    Step();
    EXPECT_FALSE(hb);
}

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndOthersRun) {
    struct Thrower : Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("r")->AddComponent<Recorder>();
    // Silences the console around the step that logs the exception, and is switched back on right
    // after it.
    Log::SetConsoleSink(false);
    Step();
    Log::SetConsoleSink(true);
    EXPECT_EQ(Take(), (Events{"r.create", "r.enable", "r.start", "r.frame", "r.after"}));
}

TEST_F(LifecycleTest, ComponentQueriesFollowChildOrderAndActiveFlag) {
    auto* root = GameObject::Create("root");
    auto* c1 = GameObject::Create("c1", root);
    auto* c2 = GameObject::Create("c2", root);
    auto* c11 = GameObject::Create("c11", c1);
    for (auto* o : {root, c1, c2, c11}) o->AddComponent<Recorder>();
    // Takes "c11" out of the active hierarchy too, so the default query below returns only "root"
    // and "c2".
    c1->SetActive(false);
    auto names = [](const std::vector<Recorder*>& list) {
        std::vector<std::string> out;
        for (auto* r : list) out.push_back(r->ObjectName());
        return out;
    };
    EXPECT_EQ(names(root->GetComponentsInChildren<Recorder>()), (Events{"root", "c2"}));
    // Passing true includes inactive objects. The order is depth first: "c11" comes right after
    // its parent "c1", before the sibling "c2".
    EXPECT_EQ(names(root->GetComponentsInChildren<Recorder>(true)), (Events{"root", "c1", "c11", "c2"}));
    EXPECT_EQ(c11->GetComponentInParent<Recorder>(true)->ObjectName(), "c11");
    // The upward search starts at the object itself, then goes from parent to parent.
    EXPECT_EQ(names(c11->GetComponentsInParent<Recorder>(true)), (Events{"c11", "c1", "root"}));

    c2->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(names(root->GetComponentsInChildren<Recorder>(true)), (Events{"root", "c2", "c1", "c11"}));
    // A path given to a transform starts below that transform and reaches inactive children,
    // unlike the search by name through GameObject.
    EXPECT_EQ(root->GetTransform().Find("c1/c11"), &c11->GetTransform());
    EXPECT_EQ(GameObject::Find("root/c2"), c2);
    EXPECT_EQ(GameObject::Find("c11"), nullptr);  // inactive objects are not found by name
    EXPECT_EQ(root->GetTransform().Find("c1/nothing"), nullptr);
}

}  // namespace
