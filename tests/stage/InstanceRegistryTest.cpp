/*
 * Checks that scene objects enter a registry on their first frame, can be destroyed in bulk by
 * predicate or string, and leave the registry at once although the objects live on until the next
 * step. The tests load a scene, advance the harness frame by frame and compare the registry's
 * entries with the objects that remain. Singleton lookups follow the same deferred rule, and
 * without a registry the registering component simply stays where it is.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/objects/AutoDestroyRegister.h"
#include "stage/objects/DefaultInstanceDestroyer.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace morvella {

// Carries no behaviour of its own; it gives the tests a concrete singleton whose instance can be
// looked up and destroyed.
class RegistryTestManager : public Global::Singleton<RegistryTestManager> {};
MV_REGISTER_COMPONENT(RegistryTestManager);

namespace {

using engine::SceneObject;

// An entry whose object no longer exists is listed as "<gone>" instead of being dereferenced, so a
// stale entry shows up in a comparison.
std::vector<std::string> Names(const DefaultInstanceDestroyer& registry) {
    std::vector<std::string> names;
    for (const auto& entry : registry.instances()) names.push_back(entry ? entry->name() : "<gone>");
    return names;
}

class InstanceRegistryTest : public ::testing::Test {
protected:
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/core"}};
};

TEST_F(InstanceRegistryTest, RegistersDestroysInBulkAndForgetsWhatIsGone) {
    harness.Load("InstanceRegistry");
    auto* registry = dynamic_cast<DefaultInstanceDestroyer*>(BaseInstanceDestroyer::Instance());
    ASSERT_NE(registry, nullptr);
    EXPECT_TRUE(registry->instances().empty()) << "registration waits for the first frame";

    harness.Step(1);
    EXPECT_EQ(Names(*registry), (std::vector<std::string>{"A", "B", "C"}));
    SceneObject* a = engine::FindObject("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<AutoDestroyRegister>(), nullptr) << "the register removed itself";
    EXPECT_NE(a->GetComponent<testing::Spy>(), nullptr) << "and only itself";

    registry->Regist(a);
    registry->Regist(nullptr);
    EXPECT_EQ(registry->instances().size(), 3u) << "a second registration keeps one entry";

    // C is destroyed behind the registry's back. The predicate then refuses every object, so the
    // log counts 0, yet the same call clears out C's dead entry.
    engine::Destroy(engine::FindObject("C"));
    harness.Step(1);
    registry->DestroyInstances([](SceneObject&) { return false; });
    EXPECT_TRUE(harness.log().Contains("Destroy Log: 0"));
    EXPECT_EQ(Names(*registry), (std::vector<std::string>{"A", "B"}))
        << "the entry of a gone object is dropped";

    engine::Ref<SceneObject> aRef(a);
    registry->DestroyInstances([](SceneObject& o) { return o.name() == "A"; });
    EXPECT_TRUE(harness.log().Contains("Destroy Log: 1"));
    // The entry of A disappears within the call, one step before the object itself does.
    EXPECT_EQ(Names(*registry), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(aRef) << "destruction is deferred";
    harness.Step(1);
    EXPECT_FALSE(aRef);

    engine::Ref<SceneObject> bRef(engine::FindObject("B"));
    // "Untagged" matches no registered object, so B stays; "Enemy" matches it and empties the
    // registry.
    registry->DestroyInstances(std::string_view("Untagged"));
    EXPECT_EQ(registry->instances().size(), 1u);
    registry->DestroyInstances(std::string_view("Enemy"));
    EXPECT_TRUE(registry->instances().empty());
    harness.Step(1);
    EXPECT_FALSE(bRef);
    // Loose was never among the registered names, so no bulk call touched it.
    EXPECT_NE(engine::FindObject("Loose"), nullptr);
}

TEST_F(InstanceRegistryTest, ADestroyedSingletonOrRegistryReadsAbsentTheNextFrame) {
    harness.Load("InstanceRegistry");
    RegistryTestManager* manager = RegistryTestManager::instance();
    ASSERT_NE(manager, nullptr);
    engine::Destroy(manager->sceneObject());
    engine::Destroy(engine::FindObject("Registry"));
    // Destroy only marks the object, so the lookup still returns the same instance until a step
    // has run.
    EXPECT_EQ(RegistryTestManager::instance(), manager);
    harness.Step(1);
    EXPECT_EQ(RegistryTestManager::instance(), nullptr);
    EXPECT_EQ(BaseInstanceDestroyer::Instance(), nullptr);
}

TEST_F(InstanceRegistryTest, WithoutARegistryNothingHappens) {
    SceneObject* loose = SceneObject::Create("loose");
    loose->AddComponent<AutoDestroyRegister>();
    harness.Step(2);
    // After a successful registration the component removes itself, as on A above; here it is
    // still present after two steps.
    EXPECT_NE(loose->GetComponent<AutoDestroyRegister>(), nullptr);
    EXPECT_EQ(BaseInstanceDestroyer::Instance(), nullptr);
}

}  // namespace
}  // namespace morvella
