/*
 * Pins down how three singleton bases differ in choosing and keeping their instance. One stores
 * whichever component woke last; the second searches for an active component when asked and caches
 * it; the third searches too but logs a warning when it finds nothing. The tests create, destroy
 * and duplicate components in a live scene, stepping frames because removal takes effect only at
 * the end of a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/singletons/MonoSingleton.h"
#include "core/singletons/Singleton.h"
#include "core/singletons/olvend/MonoSingleton.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::SceneObject;

class Manager : public Global::Singleton<Manager> {
public:
    int wakes = 0;

protected:
    void Awake() override {
        // An override must call the base, which is where the waking component becomes the
        // instance; without it instance() would not find this one.
        Singleton::Awake();
        ++wakes;
    }
};

class Finder : public MonoSingleton<Finder> {
public:
    int singletonWakes = 0;

protected:
    // Duplicate handling happens before this hook is called, so the counter shows whether a
    // component was accepted.
    void AwakeSingleton() override { ++singletonWakes; }
};

class SoundFinder : public Olvend::SoundManager::MonoSingleton<SoundFinder> {
protected:
    void AwakeSingleton() override {}
};

// The leading colons are needed: inside morvella, plain testing means the namespace of the
// harness, not that of the test library.
class SingletonTest : public ::testing::Test {
protected:
    testing::Harness harness;
};

TEST_F(SingletonTest, LastToWakeWinsAndTheEarlierKeepsWorking) {
    EXPECT_EQ(Manager::instance(), nullptr);
    // The Ref turns false once its object is destroyed, so it can be asked after the steps below,
    // when a raw pointer could be dangling.
    engine::Ref<Manager> first(SceneObject::Create("first")->AddComponent<Manager>());
    EXPECT_EQ(Manager::instance(), first.get());
    engine::Ref<Manager> second(SceneObject::Create("second")->AddComponent<Manager>());
    EXPECT_EQ(Manager::instance(), second.get());
    harness.Step(2);
    EXPECT_TRUE(first) << "an earlier instance is not destroyed";
    EXPECT_EQ(first->wakes, 1);
}

TEST_F(SingletonTest, ADestroyedInstanceReadsAbsentOnceTheFrameEnds) {
    Manager* manager = SceneObject::Create("manager")->AddComponent<Manager>();
    engine::Destroy(manager->sceneObject());
    EXPECT_EQ(Manager::instance(), manager) << "still found until the end of the frame";
    harness.Step(1);
    EXPECT_EQ(Manager::instance(), nullptr);
    Manager* next = SceneObject::Create("next")->AddComponent<Manager>();
    EXPECT_EQ(Manager::instance(), next);
}

TEST_F(SingletonTest, MonoSingletonFindsTheFirstActiveInstanceAndCachesIt) {
    EXPECT_EQ(Finder::instance(), nullptr);
    SceneObject* sleeping = SceneObject::Create("sleeping");
    // Switched off before the component is added, so the Finder is in the scene but not among the
    // active objects that the search covers.
    sleeping->SetActive(false);
    sleeping->AddComponent<Finder>();
    EXPECT_EQ(Finder::instance(), nullptr) << "inactive objects are not searched";

    Finder* first = SceneObject::Create("first")->AddComponent<Finder>();
    EXPECT_EQ(Finder::instance(), first);
    engine::Destroy(first->sceneObject());
    harness.Step(1);
    EXPECT_EQ(Finder::instance(), nullptr) << "the freed instance is searched for again";
}

TEST_F(SingletonTest, MonoSingletonDuplicateWakingWhileCachedRemovesOnlyItsComponent) {
    Finder* first = SceneObject::Create("first")->AddComponent<Finder>();
    // This call does more than check: it puts first in the cache. Only with a cached instance is
    // the next one to wake treated as a duplicate.
    ASSERT_EQ(Finder::instance(), first);
    SceneObject* holder = SceneObject::Create("second");
    engine::Ref<Finder> second(holder->AddComponent<Finder>());
    EXPECT_EQ(second->singletonWakes, 0) << "the duplicate skips its wake-up work";
    engine::Ref<SceneObject> holderRef(holder);
    harness.Step(1);
    EXPECT_FALSE(second);
    EXPECT_TRUE(holderRef) << "its scene object stays";
    EXPECT_EQ(Finder::instance(), first);
    EXPECT_EQ(first->singletonWakes, 1);
}

// The counterpart of the test above: nobody asks for the instance before both have woken, so the
// cache is empty, neither sees a rival and both do their wake-up work.
TEST_F(SingletonTest, MonoSingletonWakingNeverStoresSoUnaskedDuplicatesBothWake) {
    Finder* first = SceneObject::Create("first")->AddComponent<Finder>();
    engine::Ref<Finder> second(SceneObject::Create("second")->AddComponent<Finder>());
    harness.Step(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->singletonWakes, 1);
    EXPECT_EQ(second->singletonWakes, 1);
    EXPECT_EQ(Finder::instance(), first);
}

TEST_F(SingletonTest, SoundLayerCopyWarnsEachTimeItFindsNothing) {
    EXPECT_EQ(SoundFinder::Instance(), nullptr);
    EXPECT_EQ(SoundFinder::Instance(), nullptr);
    // Finding nothing is not remembered, so two calls search twice and warn twice. The count must
    // still be 2 after the successful lookup below.
    EXPECT_EQ(harness.log().Count("morvella::(anonymous namespace)::SoundFinder is nothing."), 2);
    SoundFinder* found = SceneObject::Create("sound")->AddComponent<SoundFinder>();
    EXPECT_EQ(SoundFinder::Instance(), found);
    EXPECT_EQ(harness.log().Count("is nothing."), 2);
}

}  // namespace
}  // namespace morvella
