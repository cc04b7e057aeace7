// The engine's checks for programmer errors, compiled on (the rest of the tests build
// in Release, where they are off): each lapse aborts with the rule it broke, and the
// correct form of the same work passes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/loop.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

#if !FLING_CHECKS
#error "this test program must be built with FLING_CHECKS=1"
#endif

/// Runs what a test hands it from its lifecycle callbacks.
class Hooks : public Component {
public:
    // An empty function is skipped, so a test sets only the callbacks it needs. They can be
    // assigned after AddComponent returns, as long as the callback has not yet run.
    std::function<void(Hooks&)> onCreate;
    std::function<void(Hooks&)> onFrame;
    std::function<void(Hooks&)> onDestroy;

protected:
    void OnCreate() override {
        if (onCreate) onCreate(*this);
    }
    void OnFrame() override {
        if (onFrame) onFrame(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

/// Reaches its object from its constructor, before it has one.
class EagerComponent : public Component {
public:
    // The constructor finishes before AddComponent can attach the component, so there is no object
    // whose transform it could reach.
    EagerComponent() { GetTransform().SetLocalPosition({1, 0, 0}); }
};

// A free function, because the lapses below are plain lambdas outside any fixture. Each frame gets
// a fixed sixtieth of a second, independent of real time.
void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Loop::RunFrame(1.0 / 60.0);
}

// The name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores. The rule is matched as a regular expression, so it should stay free of special
// characters.
struct Lapse {
    const char* name;
    const char* rule;  // what the abort message says
    std::function<void()> commit;
};

const std::vector<Lapse>& Lapses() {
    // Building the list runs none of the lapses; the engine is touched only when commit is called.
    static const std::vector<Lapse> lapses = {
        {"EmptyHandleDereferenced", "an empty Handle was dereferenced",
         [] {
             Handle<GameObject> none;
             (void)none->Name();
         }},
        {"HandleToDestroyedObjectDereferenced", "a Handle was dereferenced after its object was freed",
         [] {
             // Destroy is deferred, so a frame has to pass before the handle's object is really
             // freed. DestroyImmediate in the next lapse needs no such step.
             Handle<GameObject> object(GameObject::Create("doomed"));
             World::Destroy(object.Get());
             Step();
             (void)object->Name();
         }},
        {"HandleToImmediatelyFreedObjectDereferencedWithStar",
         "a Handle was dereferenced after its object was freed",
         [] {
             Handle<GameObject> object(GameObject::Create("doomed"));
             World::DestroyImmediate(object.Get());
             (void)(*object).Name();
         }},
        {"ComponentReachedAfterItsObjectWasFreed", "a Handle was dereferenced after its object was freed",
         [] {
             auto* object = GameObject::Create("doomed");
             Handle<Hooks> hooks(object->AddComponent<Hooks>());
             World::Destroy(object);
             Step();
             (void)hooks->Enabled();
         }},
        {"ComponentReachedAfterItWasDestroyedAlone", "a Handle was dereferenced after its object was freed",
         [] {
             // Only the component is destroyed here. Its object lives on, so the handle has to
             // follow the component's own lifetime and not its owner's.
             auto* object = GameObject::Create("stays");
             Handle<Hooks> hooks(object->AddComponent<Hooks>());
             World::Destroy(hooks.Get());
             Step();
             hooks->SetEnabled(false);
         }},
        {"ObjectReachedFromTheComponentsConstructor", "a component reached its object before it was added to one",
         [] { GameObject::Create("eager")->AddComponent<EagerComponent>(); }},
        {"ObjectFreedAtOnceFromItsOwnFrameStep",
         "World::DestroyImmediate freed an object while one of its callbacks runs",
         [] {
             // The callback runs inside the object's own frame step, so freeing the owner at once
             // would destroy the component whose code is still running.
             GameObject::Create("self")->AddComponent<Hooks>()->onFrame = [](Hooks& h) {
                 World::DestroyImmediate(&h.Owner());
             };
             Step(2);
         }},
        {"AncestorFreedAtOnceFromAChildsCreation",
         "World::DestroyImmediate freed an object while one of its callbacks runs",
         [] {
             auto* root = GameObject::Create("root");
             auto* child = GameObject::Create("child", root);
             // The child is inactive while the component is added, which holds back OnCreate until
             // onCreate has been assigned. Activating it then runs the callback, and freeing the
             // root would take the child with it.
             child->SetActive(false);
             child->AddComponent<Hooks>()->onCreate = [root](Hooks&) { World::DestroyImmediate(root); };
             child->SetActive(true);
         }},
        {"FrameRunFromInsideAFrame", "Loop::RunFrame was called from inside a frame",
         [] {
             GameObject::Create("nested")->AddComponent<Hooks>()->onFrame = [](Hooks&) { Step(); };
             Step(2);
         }},
    };
    return lapses;
}

class ProgrammerErrorTest : public enginetest::EngineTest, public ::testing::WithParamInterface<Lapse> {};

TEST_P(ProgrammerErrorTest, AbortsWithTheBrokenRule) {
    // This style runs the test binary again for the child process instead of only forking, which
    // is more reliable when the parent has other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The lapse runs in the child process, so its abort does not end the test program. The message
    // must match as well, so a crash for another reason does not pass.
    EXPECT_DEATH(GetParam().commit(), std::string("Programmer error: ") + GetParam().rule);
}

INSTANTIATE_TEST_SUITE_P(Lapses, ProgrammerErrorTest, ::testing::ValuesIn(Lapses()),
                         [](const ::testing::TestParamInfo<Lapse>& info) { return std::string(info.param.name); });

class CorrectFormTest : public enginetest::EngineTest {};

TEST_F(CorrectFormTest, GoneObjectsAreTestedThroughTheHandleBeforeUse) {
    auto* object = GameObject::Create("doomed");
    Handle<GameObject> handle(object);
    Handle<Hooks> hooks(object->AddComponent<Hooks>());
    World::Destroy(object);
    EXPECT_EQ(handle->Name(), "doomed");  // still there until the end of the frame
    Step();
    // Testing a handle or calling Get is allowed once the object is gone and gives false or null;
    // only dereferencing aborts. A handle that was never filled behaves the same.
    EXPECT_FALSE(handle);
    EXPECT_EQ(hooks.Get(), nullptr);
    EXPECT_EQ(Handle<GameObject>().Get(), nullptr);
}

TEST_F(CorrectFormTest, CallbacksDestroyTheirOwnObjectDeferredAndOthersAtOnce) {
    auto* other = GameObject::Create("other");
    Handle<GameObject> otherHandle(other);
    auto* self = GameObject::Create("self");
    Handle<GameObject> selfHandle(self);
    // The other object has no callback running, so it may be freed at once, even in the middle of
    // a frame. The component's own object must use the deferred form, which keeps it alive until
    // this callback has returned.
    self->AddComponent<Hooks>()->onFrame = [other](Hooks& h) {
        World::DestroyImmediate(other);
        World::Destroy(&h.Owner());
        h.onFrame = nullptr;
    };
    Step(2);
    EXPECT_FALSE(otherHandle);
    EXPECT_FALSE(selfHandle);
    Step();  // frames go on after both
}

TEST_F(CorrectFormTest, ObjectFreedAtOnceAfterItsCallbacksReturned) {
    auto* object = GameObject::Create("done");
    Handle<GameObject> handle(object);
    // The object can still be reached while OnDestroy runs, so its name is readable here.
    object->AddComponent<Hooks>()->onDestroy = [](Hooks& h) { EXPECT_EQ(h.ObjectName(), "done"); };
    Step(2);
    // Between frames none of the object's callbacks is running, so freeing at once is allowed, and
    // the handle is empty without another step.
    World::DestroyImmediate(object);
    EXPECT_FALSE(handle);
}

}  // namespace
