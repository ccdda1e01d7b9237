/*
 * Checks a pool of fixed capacity that searches in a circle for an available instance. The pointer
 * marks the last place looked at, each search begins there, and the found instance is returned
 * already activated. Instances go back by being deactivated, and the pool never grows, so a full
 * one gives null.
 */
#include <gtest/gtest.h>

#include "core/pools/PoolTestSupport.h"

namespace morvella {
namespace {

using testing::FlowItem;
using testing::FlowPool;
using testing::MakePool;

class ObjectPoolTest : public ::testing::Test {
protected:
    testing::Harness harness{testing::CoreAssets()};

    FlowPool* Pool(int capacity = 32) {
        return MakePool<FlowPool>([capacity](FlowPool& p) {
            p.set_prefab(testing::TemplateOf("FlowItem"));
            p.set_capacity(capacity);
        });
    }
    // Activates the instances directly, which fills the pool while leaving its pointer where it
    // was.
    static void TakeAll(FlowPool& pool) {
        for (auto& item : pool.objects()) item->ActivatePoolable();
    }
};

TEST_F(ObjectPoolTest, MakesItsInstancesSwitchedOffAndHandsThemOutActivated) {
    FlowPool* pool = Pool();
    ASSERT_EQ(pool->objects().size(), 32u);
    for (auto& item : pool->objects()) {
        EXPECT_TRUE(item->IsAvailable());
        EXPECT_EQ(item->transform().parent(), &pool->transform());
    }
    FlowItem* first = pool->GetObject();
    EXPECT_EQ(first, pool->objects()[0].get());
    EXPECT_FALSE(first->IsAvailable());
    EXPECT_EQ(pool->pointer(), 0) << "the pointer stays on what it handed out";
    // The search starts at index 0 again, finds it taken and moves on to 1.
    EXPECT_EQ(pool->GetObject(), pool->objects()[1].get());
    EXPECT_EQ(pool->pointer(), 1);
    first->DisactivatePoolable();
    EXPECT_TRUE(first->IsAvailable());
}

TEST_F(ObjectPoolTest, ProbesAFullTurnAtMost) {
    FlowPool* pool = Pool();
    // Six calls take indices 0 to 5 and leave the pointer on 5.
    for (int i = 0; i <= 5; ++i) pool->GetObject();
    ASSERT_EQ(pool->pointer(), 5);
    TakeAll(*pool);
    // The farthest place from the pointer: the search checks 5 to 31, which is 27 probes, then 0
    // to 4, which makes 32.
    pool->objects()[4]->DisactivatePoolable();
    EXPECT_EQ(pool->GetObject(), pool->objects()[4].get()) << "found on the 32nd probe";
    EXPECT_EQ(pool->pointer(), 4);

    EXPECT_EQ(pool->GetObject(), nullptr);
    EXPECT_EQ(pool->pointer(), 4) << "back where it started after a full turn";
}

TEST_F(ObjectPoolTest, WithoutATemplateOrCapacityItHoldsNothing) {
    // No prefab is set, so waking the pool logs a message and creates nothing.
    FlowPool* bare = MakePool<FlowPool>([](FlowPool&) {});
    EXPECT_TRUE(bare->objects().empty());
    EXPECT_EQ(bare->GetObject(), nullptr);
    EXPECT_TRUE(harness.log().Contains("プールにprefabが設定されていません。"));

    // Here the prefab is set but the capacity is 0, and the search must end with null just the
    // same.
    FlowPool* empty = Pool(0);
    EXPECT_EQ(empty->GetObject(), nullptr);
}

}  // namespace
}  // namespace morvella
