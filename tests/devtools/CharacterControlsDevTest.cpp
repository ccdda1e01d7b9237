// "CharacterControlsDev" by the mouse: a left drag at a ragdoll's height slides the nearest
// ragdoll towards the pointer, a held right button pulls the ragdolls under it, and the end of
// a slow motion (Space twice) switches the attractor off.

#include <gtest/gtest.h>

#include "chain/PeltoCharacter.h"
#include "chain/charactercontrols/CharacterAttracor.h"
#include "devtools/CharacterControlsDevDriver.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

class CharacterControlsDevTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.Load("CharacterControlsDev");
        harness.Step(90);  // the ragdolls settle on the floor
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
    }
    PeltoCharacter* Ragdoll(const char* name) {
        for (auto* c : engine::FindObjectsOfType<PeltoCharacter>())
            if (c->sceneObject()->name() == name) return c;
        return nullptr;
    }
    engine::Vector2 Screen(engine::Vector3 world) const {
        const engine::Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    engine::Camera* camera = nullptr;
};

TEST_F(CharacterControlsDevTest, TheMouseSlidesAndAttractsRagdolls) {
    PeltoCharacter* guard = Ragdoll("Guard");
    PeltoCharacter* maid = Ragdoll("Maid");
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(maid, nullptr);

    // Left button held just right of the guard's belly: the belly is the nearest collider (its
    // limbs sit further out), so the guard slides right.
    const engine::Vector3 g = guard->transform().position();
    const engine::Vector2 belly = Screen({g.x + 0.02f, g.y, 0});
    harness.MouseMove(belly);
    harness.MouseButton(0, true, belly);
    float vx = 0;
    for (int i = 0; i < 20; ++i) {
        harness.MouseMove(belly);
        harness.Step(1);
        vx = std::max(vx, guard->myRb2d()->velocity().x);
    }
    harness.MouseButton(0, false, belly);
    harness.Step(1);
    EXPECT_GT(vx, 0.5f) << "slid towards the pointer";

    // Right button held on the maid, then dragged up: she is pulled up off the floor.
    const engine::Vector3 m = maid->transform().position();
    harness.MouseMove(Screen(m));
    harness.MouseButton(1, true, Screen(m));
    harness.Step(1);
    auto* attractor = engine::FindFirstObjectOfType<CharacterControls::CharacterAttracor>();
    ASSERT_NE(attractor, nullptr);
    EXPECT_GT(attractor->allocationNum(), 0) << "found under the pointer";
    float rise = 0;
    for (int i = 0; i < 40; ++i) {
        harness.MouseMove(Screen({m.x, m.y + 6, 0}));
        harness.Step(1);
        rise = std::max(rise, maid->transform().position().y - m.y);
    }
    EXPECT_TRUE(harness.SavePicture(::testing::TempDir() + "CharacterControlsDev.png"));
    harness.MouseButton(1, false, Screen({m.x, m.y + 6, 0}));
    harness.Step(1);
    EXPECT_GT(rise, 1) << "pulled up to the pointer";
    EXPECT_TRUE(attractor->isFading()) << "a hold under 2 s keeps pulling a while";

    // Space on and off: a slow motion came and went, and the attractor is off for good.
    auto* driver = engine::FindFirstObjectOfType<CharacterControlsDevDriver>();
    ASSERT_NE(driver, nullptr);
    harness.Key(engine::KeyCode::Space, true);
    harness.Step(1);
    harness.Key(engine::KeyCode::Space, false);
    harness.Step(1);
    EXPECT_TRUE(driver->slowmotion());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    harness.Key(engine::KeyCode::Space, true);
    harness.Step(1);
    harness.Key(engine::KeyCode::Space, false);
    harness.Step(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(attractor->enableAttractor());
}

}  // namespace
}  // namespace morvella
