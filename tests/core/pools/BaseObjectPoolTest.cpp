/*
 * Checks a pool whose notion of "free" is simply an inactive object. Waking the pool creates one
 * step of instances from its template, and asking for more than are free adds further steps.
 * GetObject leaves activation to the caller, whereas GetObjects activates what it returns.
 * MakePool configures each pool before waking it, since the first instances are made at that
 * moment.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/pools/PoolTestSupport.h"
#include "engine/scene/Objects.h"

namespace morvella {
namespace {

using engine::SceneObject;
using testing::ItemPool;
using testing::MakePool;
using testing::PooledItem;

class BaseObjectPoolTest : public ::testing::Test {
protected:
    // Points the asset folder at the core test assets, where TemplateOf finds the templates.
    testing::Harness harness{testing::CoreAssets()};

    // Marks the whole pool as in use without going through GetObject, so the hand-out counter does
    // not move.
    static void ActivateAll(ItemPool& pool) {
        for (auto& item : pool.objectList()) item->sceneObject()->SetActive(true);
    }
};

TEST_F(BaseObjectPoolTest, HandsOutTheFirstFreeInstanceStillInactive) {
    ItemPool* pool = MakePool<ItemPool>([](ItemPool& p) { p.set_origin(testing::TemplateOf("PooledItem")); });
    // The default step is 16, and the add hook runs once for each new instance.
    ASSERT_EQ(pool->objectList().size(), 16u);
    EXPECT_EQ(pool->added, 16);
    for (auto& item : pool->objectList()) {
        EXPECT_FALSE(item->sceneObject()->activeSelf());
        EXPECT_EQ(item->transform().parent(), &pool->transform());
    }
    PooledItem* first = pool->GetObject();
    EXPECT_EQ(first, pool->objectList()[0].get());
    EXPECT_FALSE(first->sceneObject()->activeSelf()) << "the caller activates it";
    // Nothing was activated in between, so the same instance is still the first free one. The hook
    // counts calls, which is why handedOut is 2 for one object.
    EXPECT_EQ(pool->GetObject(), first) << "the same until it is taken into use";
    EXPECT_EQ(pool->handedOut, 2);

    first->sceneObject()->SetActive(true);
    EXPECT_EQ(pool->GetObject(), pool->objectList()[1].get());
    first->sceneObject()->SetActive(false);
    EXPECT_EQ(pool->GetObject(), first) << "deactivating gives it back";
}

TEST_F(BaseObjectPoolTest, GrowsByItsStepWhenEverythingIsInUse) {
    ItemPool* pool = MakePool<ItemPool>([](ItemPool& p) { p.set_origin(testing::TemplateOf("PooledItem")); });
    ActivateAll(*pool);
    PooledItem* next = pool->GetObject();
    // All 16 are active, so a second step of 16 is added and the search result is the one at index
    // 16.
    ASSERT_EQ(pool->objectList().size(), 32u);
    EXPECT_EQ(next, pool->objectList()[16].get()) << "the first of the new instances";
}

TEST_F(BaseObjectPoolTest, AStepBelowOneGrowsByOne) {
    // A step of 0 or less would never add anything, so it counts as 1: one instance at first, two
    // after the growth.
    for (int step : {0, -3}) {
        SCOPED_TRACE(step);
        ItemPool* pool = MakePool<ItemPool>([step](ItemPool& p) {
            p.set_origin(testing::TemplateOf("PooledItem"));
            p.set_expandNum(step);
        });
        EXPECT_EQ(pool->objectList().size(), 1u);
        ActivateAll(*pool);
        EXPECT_NE(pool->GetObject(), nullptr);
        EXPECT_EQ(pool->objectList().size(), 2u);
        int found = 0;
        // One instance is free here, as GetObject did not activate it. Finding three takes more
        // than one growth of a single instance.
        EXPECT_EQ(pool->FindFreeObjects(3, found).size(), 3u);
        EXPECT_EQ(found, 3);
    }
}

TEST_F(BaseObjectPoolTest, GetObjectsActivatesDistinctInstancesGrowingAsNeeded) {
    ItemPool* pool = MakePool<ItemPool>([](ItemPool& p) {
        p.set_origin(testing::TemplateOf("PooledItem"));
        p.set_expandNum(2);
    });
    // With index 0 in use, only index 1 is free. A second step adds 2 and 3, so three are returned
    // from a pool of four.
    pool->objectList()[0]->sceneObject()->SetActive(true);
    std::vector<PooledItem*> taken = pool->GetObjects(3);
    ASSERT_EQ(taken.size(), 3u);
    // Each instance is activated as it is taken; otherwise the search would return the same one
    // again.
    EXPECT_EQ(std::set<PooledItem*>(taken.begin(), taken.end()).size(), 3u);
    EXPECT_EQ(taken[0], pool->objectList()[1].get());
    for (PooledItem* item : taken) EXPECT_TRUE(item->sceneObject()->activeSelf());
    EXPECT_EQ(pool->objectList().size(), 4u);
    EXPECT_EQ(pool->handedOut, 3);
}

TEST_F(BaseObjectPoolTest, InstancesAtTheRootGoWithThePoolUnlessAskedToStay) {
    for (bool destroyWith : {true, false}) {
        SCOPED_TRACE(destroyWith);
        ItemPool* pool = MakePool<ItemPool>([destroyWith](ItemPool& p) {
            p.set_origin(testing::TemplateOf("PooledItem"));
            p.set_expandNum(2);
            // Instances at the root are not children of the pool, so destroying the pool's object
            // does not reach them through the hierarchy. The isDestroyedWithObjects switch alone
            // decides their fate.
            p.set_instantiateAsChild(false);
            p.set_isDestroyedWithObjects(destroyWith);
        });
        // The reference turns false once the instance is freed, so it can be tested after the pool
        // and its list are gone.
        engine::Ref<PooledItem> item(pool->objectList()[0].get());
        EXPECT_EQ(item->transform().parent(), nullptr);
        engine::Destroy(pool->sceneObject());
        // Destruction takes effect as frames run, so the steps come before the reference is read.
        harness.Step(2);
        EXPECT_EQ(static_cast<bool>(item), !destroyWith);
    }
}

TEST_F(BaseObjectPoolTest, AnUnusableTemplateGivesNullInsteadOfGrowingForever) {
    harness.ExpectErrors("cannot instantiate a missing template");
    // One name gives no template at all, the other a template without the pooled component. Both
    // leave the pool empty, and every request must end instead of retrying.
    for (const char* name : {"Missing", "Bare"}) {
        SCOPED_TRACE(name);
        ItemPool* pool = MakePool<ItemPool>([name](ItemPool& p) { p.set_origin(testing::TemplateOf(name)); });
        EXPECT_TRUE(pool->objectList().empty());
        EXPECT_EQ(pool->GetObject(), nullptr);
        // Starts at -1 so that the 0 below shows the count was written even when nothing was
        // found.
        int found = -1;
        EXPECT_TRUE(pool->FindFreeObjects(2, found).empty());
        EXPECT_EQ(found, 0);
    }
    harness.Step(1);
    // Each pool tried to grow several times, yet the total is one line for each of the two pools.
    EXPECT_EQ(harness.log().Count("has no template with the pooled component"), 2) << "once per pool";
}

}  // namespace
}  // namespace morvella
