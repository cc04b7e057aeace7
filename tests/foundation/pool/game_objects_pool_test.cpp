/*
 * Exercises a pool that copies a template component, hands copies out, takes them back and
 * recycles the oldest one at a size cap. The fixture builds a parent with one template entry, and
 * the tests make their own pools from it. Copies move between an active list, seen through Count
 * and indexing, and a waiting list, seen through WaitingCount. The checks cover how Get chooses
 * between a waiting copy, a recycled one and a new one.
 */
#include "foundation/pool/game_objects_pool.h"

#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "tests/support/engine_fixture.h"

namespace {

struct Item : engine::Component {};

class GameObjectsPoolTest : public enginetest::EngineTest {
protected:
    // The base SetUp comes first, then the component type is registered before any pool can copy
    // the template. The template gets a parent because copies are expected to land under that same
    // parent.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Types::Register<Item>("PoolTestItem");  // copies carry registered components
        parent = engine::GameObject::Create("list");
        auto* object = engine::GameObject::Create("entry", parent);
        object->GetTransform().SetPosition({1, 2, 0});
        templateItem = object->AddComponent<Item>();
    }
    engine::GameObject* parent = nullptr;
    Item* templateItem = nullptr;
};

// A cap of 0 given to the constructor becomes 1, and the 5 requested copies are cut to that cap,
// so one waits. A negative count prepares none. Building a pool also switches the template off.
TEST_F(GameObjectsPoolTest, ConstructionClampsAndPreparesCopies) {
    GameObjectsPool<Item> pool(templateItem, false, 5, 0);
    EXPECT_EQ(pool.MaxSize(), 1);
    EXPECT_EQ(pool.WaitingCount(), 1);
    EXPECT_FALSE(templateItem->Owner().ActiveSelf());
    GameObjectsPool<Item> none(templateItem, false, -3);
    EXPECT_EQ(none.WaitingCount(), 0);
    EXPECT_THROW(GameObjectsPool<Item>(nullptr), std::invalid_argument);
}

TEST_F(GameObjectsPoolTest, CapRecyclesTheOldestInPlace) {
    GameObjectsPool<Item> pool(templateItem, false, 0, 1);
    Item* first = pool.Get(glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0), false);
    Item* second = pool.Get(glm::vec3(9, 9, 0), glm::quat(1, 0, 0, 0), false);
    EXPECT_EQ(first, second);
    EXPECT_EQ(pool.Count(), 1);
    // The position passed to the second Get is not applied: a recycled copy stays at (5, 0, 0),
    // where it was first placed.
    EXPECT_EQ(second->GetTransform().Position(), glm::vec3(5, 0, 0));
    EXPECT_TRUE(second->Owner().ActiveSelf());
    EXPECT_NE(first, templateItem);
}

TEST_F(GameObjectsPoolTest, PutAllThenGetReturnsCopiesInOrderWithoutMoving) {
    GameObjectsPool<Item> pool(templateItem);
    Item* a = pool.Get(glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0), true);
    Item* b = pool.Get(glm::vec3(2, 0, 0), glm::quat(1, 0, 0, 0), true);
    pool.PutAll();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_FALSE(a->Owner().ActiveSelf());
    // Returned copies come back first in, first out, so a precedes b, and the requested (7, 7, 0)
    // is ignored for a reused copy.
    EXPECT_EQ(pool.Get(glm::vec3(7, 7, 0), glm::quat(1, 0, 0, 0), true), a);
    EXPECT_EQ(pool.Get(true), b);
    EXPECT_EQ(a->GetTransform().Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(&a->Owner().Parent()->GetTransform(), &parent->GetTransform());
}

TEST_F(GameObjectsPoolTest, PutIgnoresStrangersAndPutAtChecksTheIndex) {
    GameObjectsPool<Item> pool(templateItem);
    Item* a = pool.Get();
    auto* stranger = engine::GameObject::Create("stranger")->AddComponent<Item>();
    pool.Put(stranger);
    pool.Put(nullptr);
    EXPECT_TRUE(stranger->Owner().ActiveSelf());
    EXPECT_EQ(pool.Count(), 1);
    // With one active copy, 0 is the sole valid index; 1 is already past the end.
    EXPECT_THROW(pool.PutAt(1), std::out_of_range);
    EXPECT_THROW(pool.PutAt(-1), std::out_of_range);
    EXPECT_THROW((void)pool[3], std::out_of_range);
    EXPECT_EQ(pool[0], a);
    pool.PutAt(0);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.WaitingCount(), 1);
}

TEST_F(GameObjectsPoolTest, RecyclingNeedsTheCountToEqualTheCap) {
    GameObjectsPool<Item> pool(templateItem);
    pool.Get();
    pool.Get();
    pool.Get();
    // Lowering the cap below the current count does not trim the pool. With 3 active and a cap of
    // 2 the numbers differ, so Get makes a fourth; at a cap of 4 they match and pool[0] is reused.
    pool.SetMaxSize(2);
    pool.Get();
    EXPECT_EQ(pool.Count(), 4);
    pool.SetMaxSize(4);
    Item* oldest = pool[0];
    EXPECT_EQ(pool.Get(), oldest);
    EXPECT_EQ(pool.Count(), 4);
}

// Unlike the constructor's 0, a cap of 0 set here meets an empty active list, where there is no
// oldest copy to reuse, so Get has to create one.
TEST_F(GameObjectsPoolTest, ZeroCapSetLaterGrowsInsteadOfFailing) {
    GameObjectsPool<Item> pool(templateItem);
    pool.SetMaxSize(0);
    EXPECT_NE(pool.Get(), nullptr);
    EXPECT_NE(pool.Get(), nullptr);
    EXPECT_EQ(pool.Count(), 2);
}

TEST_F(GameObjectsPoolTest, SiblingOrderFollowsTheActiveList) {
    GameObjectsPool<Item> pool(templateItem, true);
    pool.Get(true);
    pool.Get(true);
    Item* third = pool.Get(true);
    EXPECT_EQ(third->GetTransform().GetSiblingIndex(), 2);
    int n = 0;
    for (const auto& handle : pool) n += handle ? 1 : 0;
    EXPECT_EQ(n, 3);
}

TEST_F(GameObjectsPoolTest, DestroyAllSparesTheTemplate) {
    GameObjectsPool<Item> pool(templateItem, false, 2);
    Item* a = pool.Get();
    engine::Handle<Item> handle(a);
    pool.DestroyAll();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(pool.WaitingCount(), 0);
    // The lists empty at once, but the handle is checked after a step, which gives the queued
    // destruction time to happen.
    Step(1);
    EXPECT_FALSE(handle);
    ASSERT_NE(pool.Template(), nullptr);
    Item* fresh = pool.Get();
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(fresh, templateItem);
}

TEST_F(GameObjectsPoolTest, CopiesDestroyedElsewhereAreDropped) {
    GameObjectsPool<Item> pool(templateItem, false, 0, 2);
    Item* a = pool.Get();
    pool.Get();
    engine::World::DestroyImmediate(&a->Owner());
    // The slot of a destroyed copy reads as null until the next Get drops it; the remaining copy
    // and c then make 2.
    EXPECT_EQ(pool[0], nullptr);
    Item* c = pool.Get();  // the cap is not reached: the gone copy no longer counts
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(pool.Count(), 2);
}

}  // namespace
