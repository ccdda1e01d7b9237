// The development scene as a whole: the first character falls, free characters are dropped into
// its way and stick, the head stays the lowest end, and the obstacle knocks some off.

#include <gtest/gtest.h>

#include <algorithm>

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "chain/PeltoPoint.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using State = PeltoCharacter::State;

TEST(ChainFlowTest, TheDevelopmentSceneGrowsAChainThatStaysWhole) {
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    harness.Load("ChainDev");
    MorvellaManager* manager = MorvellaManager::instance();
    ASSERT_NE(manager, nullptr);
    harness.Step(1);
    ASSERT_EQ(manager->Characters().size(), 1u) << "the first character is the chain";
    EXPECT_EQ(manager->Underside()->state(), State::Master);

    harness.Step(60 * 12);
    const auto& characters = manager->Characters();
    EXPECT_GE(characters.size(), 12u) << "the chain grew";
    EXPECT_EQ(MVRuntimeData::ConnectionCount(), static_cast<int>(characters.size()));
    EXPECT_EQ(MVRuntimeData::PlayerObject<PeltoCharacter>(), manager->Underside());
    EXPECT_LT(manager->UndersideOrderedCharacters().size(), characters.size())
        << "the obstacle knocked some off: they stay listed and counted, out of the head-first order";

    // Every link is recorded on both sides, through one live joint.
    for (PeltoCharacter* c : engine::FindObjectsOfType<PeltoCharacter>()) {
        for (const auto& ref : c->points()) {
            PeltoPoint* p = ref.get();
            if (!p || !p->IsConnected()) continue;
            SCOPED_TRACE(c->sceneObject()->name());
            PeltoPoint* q = p->ConnectedPeltoPoint();
            ASSERT_NE(q, nullptr);
            EXPECT_EQ(q->ConnectedPeltoPoint(), p);
            EXPECT_EQ(q->Connected(), c);
            EXPECT_EQ(p->Connected(), q->owner());
            ASSERT_NE(p->ConnectedHingeJoint(), nullptr);
            EXPECT_EQ(p->ConnectedHingeJoint(), q->ConnectedHingeJoint());
            EXPECT_TRUE(p->ConnectedHingeJoint()->IsActive());
        }
        if (!manager->IsConnected(c)) {
            EXPECT_EQ(c->state(), State::Free) << "only free characters are outside";
        }
    }

    // The head is the lowest live end (the head choice ran in this frame).
    const PeltoCharacter* head = manager->Underside();
    ASSERT_NE(head, nullptr);
    for (const auto& end : manager->ends()) {
        if (!end) continue;
        EXPECT_LE(head->transform().position().y, end->transform().position().y);
    }
    EXPECT_EQ(manager->UndersideOrderedCharacters().front(), head);
    EXPECT_EQ(harness.log().Count("未接続"), 0) << "no middle insertion failed";
}

}  // namespace
}  // namespace morvella
