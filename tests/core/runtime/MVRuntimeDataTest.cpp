/*
 * Checks the static run-time state of a stage: which values Initialize resets, how the top speed
 * is tracked and when a change of player raises an event. The state belongs to the process and
 * outlives each test's harness. The first test reads the values from process start, so it has to
 * run before anything else sets them, and it ends in the initialized state that the next one
 * starts from.
 */
#include <gtest/gtest.h>

#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/runtime/MVVolatileData.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using D = MVRuntimeData;

// An empty component to act as the player; PlayerObject returns the type it is asked for.
class Head : public engine::Component {};

// Counts how often the player-change event reaches it.
class HeadWatcher : public engine::Component {
public:
    int changes = 0;
    void Changed() { ++changes; }
};

// Pairs a flag's getter and setter with the value Initialize must give it, so one loop can check
// them all. The accessors are static, hence plain function pointers.
struct Flag {
    const char* name;
    bool (*get)();
    void (*set)(bool);
    bool afterInitialize;
};

// Five of the sound flags start as true and the rest as false, CanPlayCharacterSE included. A flag
// missing from this table is not checked by the loops.
const Flag kFlags[] = {
    {"CanStartGame", D::CanStartGame, D::set_CanStartGame, false},
    {"IsChangedCameraSizeAtConnection", D::IsChangedCameraSizeAtConnection,
     D::set_IsChangedCameraSizeAtConnection, false},
    {"IsTrackingCameraToPlayer", D::IsTrackingCameraToPlayer, D::set_IsTrackingCameraToPlayer, false},
    {"CanControlPlayer", D::CanControlPlayer, D::set_CanControlPlayer, false},
    {"CanConnectCharacter", D::CanConnectCharacter, D::set_CanConnectCharacter, false},
    {"CanDisconnectCharacters", D::CanDisconnectCharacters, D::set_CanDisconnectCharacters, false},
    {"CanCountPassedThroat", D::CanCountPassedThroat, D::set_CanCountPassedThroat, false},
    {"CanGetItem", D::CanGetItem, D::set_CanGetItem, false},
    {"CanActivateObject", D::CanActivateObject, D::set_CanActivateObject, false},
    {"CanPlayCharacterSE", D::CanPlayCharacterSE, D::set_CanPlayCharacterSE, false},
    {"CanPlaySEAtFallingUp", D::CanPlaySEAtFallingUp, D::set_CanPlaySEAtFallingUp, true},
    {"CanPlaySEAtFallingDown", D::CanPlaySEAtFallingDown, D::set_CanPlaySEAtFallingDown, true},
    {"CanPlaySEAttach", D::CanPlaySEAttach, D::set_CanPlaySEAttach, true},
    {"CanPlaySEAtInMouth", D::CanPlaySEAtInMouth, D::set_CanPlaySEAtInMouth, true},
    {"CanPlaySEAtMissMouth", D::CanPlaySEAtMissMouth, D::set_CanPlaySEAtMissMouth, true},
    {"CanAdjustPosition", D::CanAdjustPosition, D::set_CanAdjustPosition, false},
    {"CanAdjustFallingVelocity", D::CanAdjustFallingVelocity, D::set_CanAdjustFallingVelocity, false},
    {"CanChangeUnderside", D::CanChangeUnderside, D::set_CanChangeUnderside, false},
    {"CanAdjustTailCharacter", D::CanAdjustTailCharacter, D::set_CanAdjustTailCharacter, false},
    {"CanShowSpeedLine", D::CanShowSpeedLine, D::set_CanShowSpeedLine, false},
};

TEST(MVRuntimeDataTest, InitializeRestoresTheStageStartValuesButKeepsTwo) {
    // Read before any setter runs, so this holds only in a process where nothing has touched the
    // data yet.
    EXPECT_EQ(D::BestScore(), 1000);
    EXPECT_EQ(MVVolatileData::interludeProcess(), InterludeProcess::MainToMap);
    for (const Flag& f : kFlags) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.get(), f.afterInitialize) << "at process start";
        // Each flag is turned to the opposite of its start value, so the second loop passes only
        // if Initialize really writes it.
        f.set(!f.afterInitialize);
    }
    testing::Harness harness;
    D::set_PlayerObject(engine::SceneObject::Create("head")->AddComponent<Head>());
    // Gives both the current speed and, through its length of 5, the maximum a non-zero value to
    // be reset.
    D::set_CurrentSpeed({3, 4});
    D::set_ConnectionCount(7);
    D::set_NumIntoTheMouth(2);
    D::set_CharacterSEVolume(0.25f);
    // This and the speed line angle are the two values that Initialize leaves alone.
    D::set_BestScore(4321);
    D::set_SpeedLineAngle(33);

    D::Initialize();
    for (const Flag& f : kFlags) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.get(), f.afterInitialize);
    }
    EXPECT_EQ(D::PlayerObject<Head>(), nullptr);
    EXPECT_EQ(D::CurrentSpeed(), engine::Vector2{});
    EXPECT_EQ(D::MaxSpeed(), 0);
    EXPECT_EQ(D::ConnectionCount(), 0);
    EXPECT_EQ(D::NumIntoTheMouth(), 0);
    EXPECT_EQ(D::CharacterSEVolume(), 1);
    EXPECT_EQ(D::BestScore(), 4321);
    EXPECT_EQ(D::SpeedLineAngle(), 33);
}

// The length of {3, 4} is 5. The slower {0, 1} replaces the current speed but not the maximum. The
// maximum must not be above 5 beforehand, as only Initialize lowers it here.
TEST(MVRuntimeDataTest, MaxSpeedKeepsTheLargestMagnitude) {
    D::set_CurrentSpeed({3, 4});
    D::set_CurrentSpeed({0, 1});
    EXPECT_FLOAT_EQ(D::MaxSpeed(), 5);
    EXPECT_EQ(D::CurrentSpeed(), (engine::Vector2{0, 1}));
}

TEST(MVRuntimeDataTest, PlayerObjectIgnoresNullTheSameAndFreedObjects) {
    testing::Harness harness;
    auto* watcher = engine::SceneObject::Create("watcher")->AddComponent<HeadWatcher>();
    // Subscribes before the first change, so the counter covers every set below.
    MVUtility::AddEventListener(MVRuntimeEvents::OnChangePlayer(), watcher, &HeadWatcher::Changed);
    Head* first = engine::SceneObject::Create("first")->AddComponent<Head>();

    // Setting null raises no event.
    D::set_PlayerObject(nullptr);
    EXPECT_EQ(watcher->changes, 0);
    D::set_PlayerObject(first);
    EXPECT_EQ(D::PlayerObject<Head>(), first);
    EXPECT_EQ(watcher->changes, 1);
    D::set_PlayerObject(first);
    EXPECT_EQ(watcher->changes, 1) << "the same head raises nothing";

    Head* second = engine::SceneObject::Create("second")->AddComponent<Head>();
    D::set_PlayerObject(second);
    EXPECT_EQ(watcher->changes, 2);
    engine::Destroy(second->sceneObject());
    // The object is freed when the frame runs. The stored player then reads as null without anyone
    // having cleared it.
    harness.Step(1);
    EXPECT_EQ(D::PlayerObject<Head>(), nullptr) << "a freed head reads absent";
    EXPECT_EQ(D::PlayerObject<HeadWatcher>(), nullptr);
    // The count goes from 2 to 3: freeing the second head raised nothing, and returning to the
    // first is a change again.
    D::set_PlayerObject(first);
    EXPECT_EQ(watcher->changes, 3);
}

}  // namespace
}  // namespace morvella
