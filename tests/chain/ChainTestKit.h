#pragma once
// A small chain bench for the tests: a main camera, a manager, characters made from the test
// templates (sticks two units long: a body with a limb up and a limb down, a joint point at each tip) and the two-sided check of
// every link.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/MVWorldSettings.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "chain/PeltoPoint.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "support/Harness.h"

namespace morvella::chain_test {

using State = PeltoCharacter::State;

class ChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        MVRuntimeData::Initialize();
        MVRuntimeData::set_CanConnectCharacter(true);
        MVRuntimeData::set_CanDisconnectCharacters(true);
        MVRuntimeData::set_CanChangeUnderside(true);
        engine::Physics::set_gravity({0, 0});
        engine::SceneObject* eye = engine::SceneObject::Create("Camera");
        eye->set_tag("MainCamera");
        eye->transform().set_position({0, 10, -10});
        camera = eye->AddComponent<engine::Camera>();
        camera->set_orthographicSize(30);
        engine::SceneObject* m = engine::SceneObject::Create("Manager");
        manager = m->AddComponent<MorvellaManager>();
        settings = engine::Assets::Get<MVWorldSettings>("chain/settings/Chain");
        harness.Step(1);
        manager->set_worldSettings(settings);
    }

    /// A character from a test template at `position`; a Master hands itself in at its first frame.
    PeltoCharacter* Spawn(const std::string& name, engine::Vector2 position, State state = State::Free) {
        auto tpl = engine::Assets::Get<engine::Template>("chain/templates/" + name);
        engine::SceneObject* o = engine::Instantiate(tpl, {position.x, position.y, 0}, 0);
        auto* c = o->GetComponent<PeltoCharacter>();
        c->SetState(state);
        spawned.push_back(c);
        return c;
    }
    static PeltoPoint* Point(PeltoCharacter* c, const std::string& name) {
        for (const auto& p : c->points())
            if (p && p->sceneObject()->name() == name) return p.get();
        return nullptr;
    }
    static PeltoPoint* Top(PeltoCharacter* c) { return Point(c, "Top"); }
    static PeltoPoint* Bottom(PeltoCharacter* c) { return Point(c, "Bottom"); }

    /// A chain of `n` sticks standing on the first (the Master, the head) at the origin, each
    /// newcomer's bottom joined to the top of the one below.
    std::vector<PeltoCharacter*> StandingChain(int n) {
        std::vector<PeltoCharacter*> chain{Spawn("Stick", {0, 0}, State::Master)};
        harness.Step(1);
        for (int k = 1; k < n; ++k) {
            PeltoCharacter* c = Spawn("Stick", {0, 2.0f * k});
            harness.Step(1);
            Bottom(c)->connect(Top(chain.back()));
            chain.push_back(c);
        }
        manager->ChooseUnderside();
        return chain;
    }

    /// Every link of the spawned characters' points is recorded on both sides with one live joint
    /// between the two points' bodies, and every joint between characters belongs to two points.
    void ExpectTwoSided() {
        int linkedPoints = 0;
        std::vector<const engine::HingeJoint*> joints;
        for (PeltoCharacter* c : spawned) {
            if (!c) continue;
            for (const auto& ref : c->points()) {
                PeltoPoint* p = ref.get();
                if (!p) continue;
                SCOPED_TRACE(c->sceneObject()->name() + "/" + p->sceneObject()->name());
                if (!p->IsConnected()) {
                    EXPECT_EQ(p->ConnectedPeltoPoint(), nullptr);
                    EXPECT_EQ(p->ConnectedHingeJoint(), nullptr);
                    continue;
                }
                ++linkedPoints;
                PeltoPoint* q = p->ConnectedPeltoPoint();
                ASSERT_NE(q, nullptr);
                EXPECT_EQ(q->ConnectedPeltoPoint(), p);
                EXPECT_EQ(q->Connected(), p->owner());
                EXPECT_EQ(p->Connected(), q->owner());
                EXPECT_NE(p->owner(), q->owner());
                engine::HingeJoint* joint = p->ConnectedHingeJoint();
                ASSERT_NE(joint, nullptr);
                EXPECT_EQ(q->ConnectedHingeJoint(), joint);
                EXPECT_TRUE(joint->isActiveAndEnabled());
                EXPECT_FALSE(joint->IsDestroyRequested());
                const engine::Rigidbody* a = joint->attachedRigidbody();
                const engine::Rigidbody* b = joint->connectedBody();
                EXPECT_TRUE((a == p->rb2d() && b == q->rb2d()) || (a == q->rb2d() && b == p->rb2d()));
                joints.push_back(joint);
            }
        }
        EXPECT_EQ(linkedPoints % 2, 0);
        for (const engine::HingeJoint* j : joints)
            EXPECT_EQ(std::count(joints.begin(), joints.end(), j), 2) << "a joint links exactly two points";
        // No other hinge between two characters' bodies is left over.
        int live = 0;
        for (PeltoCharacter* c : spawned)
            if (c)
                for (const auto& body : c->rb2ds())
                    if (body)
                        for (auto* j : body->sceneObject()->GetComponents<engine::HingeJoint>()) {
                            if (j->IsDestroyRequested()) continue;
                            bool inside = false;  // the ragdoll's own hinges
                            for (const auto& own : c->rb2ds()) inside |= own.get() == j->connectedBody();
                            if (!inside) ++live;
                        }
        EXPECT_EQ(live * 2, static_cast<int>(joints.size()));
    }

    morvella::testing::Harness harness;
    engine::Camera* camera = nullptr;
    MorvellaManager* manager = nullptr;
    std::shared_ptr<MVWorldSettings> settings;
    std::vector<PeltoCharacter*> spawned;
};

}  // namespace morvella::chain_test
