// The game's obstacle templates: a character falling onto a car and onto a sheep is pushed
// off, scores once and sounds; the car's hit raises the obstacle-hit event, the sheep's does not.
// The lake creature is battered to its collapse. The shipped debug settings name no ragdoll,
// so figures turn into their own characters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/BaseSEPlayer.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVGlobalUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/settings/UserDebugSettings.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "stage/levels/AnimationCharacter.h"
#include "stage/levels/DefaultLevelAssetsProvider.h"
#include "stage/levels/DefaultLevelCore.h"
#include "stage/levels/ReplacementSettingsTable.h"
#include "stage/objects/Nessie.h"
#include "stage/objects/PeltoCharacterFeedbackReactor.h"
#include "stage/scoring/BaseScoreStore.h"
#include "stage/touch/ObjectTouch.h"
#include "support/Harness.h"

namespace morvella {
namespace {

// Takes the place of the game's sound player and notes the keys it is asked for. Only the overload
// with a transform is replaced, so sounds requested another way do not show up in `played`.
// Callers get a null audio source back.
class Sounds : public BaseSEPlayer {
public:
    engine::AudioSource* PlayCommonSE(const std::string& key, engine::Transform*) override {
        played.push_back(key);
        return nullptr;
    }
    std::vector<std::string> played;
};

class Scores : public BaseScoreStore {
public:
    // The view may point into text that its caller frees soon after, so the id is copied into a
    // string of its own.
    void AddScore(std::string_view id) override { added.emplace_back(id); }
    std::vector<std::string> added;
};

class ObstacleContentTest : public ::testing::Test {
protected:
    // Puts the scene in place before a test creates its obstacles: the camera has to exist for
    // them to come into view, and the sound and score recorders have to exist before the first
    // entry sound. Gravity is off, so a body keeps the velocity a test gives it until something
    // touches or steers it.
    void SetUp() override {
        MVRuntimeData::Initialize();
        // Starts granted, so that a later false can be put down to a running hit.
        MVRuntimeData::set_CanAdjustFallingVelocity(true);
        engine::Physics::set_gravity({0, 0});
        engine::SceneObject* eye = engine::SceneObject::Create("Camera");
        eye->set_tag("MainCamera");
        eye->transform().set_position({0, 0, -10});
        eye->AddComponent<engine::Camera>()->set_orthographicSize(15);
        sounds = engine::SceneObject::Create("Sounds")->AddComponent<Sounds>();
        scores = engine::SceneObject::Create("Scores")->AddComponent<Scores>();
        // The event is static while the listener captures this fixture, so TearDown has to remove
        // it by this id; otherwise a hit in a later test would count into a destroyed object.
        eventId = MVRuntimeEvents::OnCharacterHitOnObstacle().AddListener([this] { ++hits; });
    }
    void TearDown() override { MVRuntimeEvents::OnCharacterHitOnObstacle().RemoveListener(eventId); }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS}};
    Sounds* sounds = nullptr;
    Scores* scores = nullptr;
    int hits = 0;
    engine::EngineEvent<>::ListenerId eventId{};
};

TEST_F(ObstacleContentTest, ACharacterFallingOntoACarOrASheepIsPushedScoresAndSounds) {
    struct Row {
        const char* obstacle;
        const char* score;
        const char* sound;
        const char* entry;  // played once as it comes into view
        int events;
    };
    const Row rows[] = {{"Car", "Car", "Car Crash", "Car Horn", 1},
                        {"Sheep", "Sheep", "Sheep Impact", "Sheep Flyby", 0}};
    float x = -8;
    // Both rows share one scene and nothing is removed between them. The step of 16 in x puts the
    // car at -8 and the sheep at 8, so what is left of the first row stays clear of the second.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.obstacle);
        // The logs are emptied before the obstacle is created, because its entry sound already
        // plays in the first frames and belongs to this row.
        scores->added.clear();
        sounds->played.clear();
        hits = 0;
        auto obstacle =
            engine::Assets::Get<engine::Template>(std::string("templates/levels/obstacles/") + row.obstacle);
        ASSERT_TRUE(obstacle);
        engine::SceneObject* o = engine::Instantiate(obstacle, {x, 0, 0}, 0);
        engine::SceneObject* c = engine::Instantiate(
            engine::Assets::Get<engine::Template>("templates/characters/Farmer"), {x, 3, 0}, 0);
        // Only the torso's own collider names the character: the limbs go, so it lands first.
        MVGlobalUtility::DestroyChildrenImmidiate(&c->transform());
        // At 10 units a second the 3 units of height take about 18 steps of 1/60 s, well inside
        // the 60 allowed below.
        c->GetComponent<engine::Rigidbody>()->set_velocity({0, -10});
        harness.Step(1);
        auto* reactor = o->GetComponent<PeltoCharacterFeedbackReactor>();
        const bool hit = harness.StepUntil([&] { return reactor->IsProcessing(); }, 60);
        ASSERT_TRUE(hit);
        // The pushes follow a frame after the contact. Two steps let them happen while the hit
        // still runs and still withholds the fall-speed adjustment, which is checked below.
        harness.Step(2);
        EXPECT_EQ(std::count(scores->added.begin(), scores->added.end(), row.score), 1);
        EXPECT_EQ(std::count(sounds->played.begin(), sounds->played.end(), row.sound), 1);
        EXPECT_EQ(std::count(sounds->played.begin(), sounds->played.end(), row.entry), 1);
        EXPECT_EQ(hits, row.events);
        // Without gravity an undisturbed fall stays at exactly -10, so a greater value shows that
        // the hit slowed or turned it.
        EXPECT_GT(c->GetComponent<engine::Rigidbody>()->velocity().y, -10) << "the character is pushed back";
        EXPECT_FALSE(MVRuntimeData::CanAdjustFallingVelocity());
        harness.Step(60);
        EXPECT_TRUE(MVRuntimeData::CanAdjustFallingVelocity());
        x += 16;
    }
}

// The shipped creature, battered by characters falling onto its head: a fin per hit, two of
// the level's figures pinned to its back at the second, thrown off at the third, which scores
// and, 1.5 s of real time later, sends the neck and head flying.
TEST_F(ObstacleContentTest, TheLakeCreatureBreaksAtItsHeadCarriesFiguresAndCollapses) {
    // The level core and its replacement table have to be there before the second hit, since the
    // creature takes the figures for its back from them.
    engine::SceneObject* core = engine::SceneObject::Create("LevelCore");
    auto* provider = core->AddComponent<DefaultLevelAssetsProvider>();
    provider->repTable =
        engine::Assets::Get<ReplacementSettingsTable>("settings/levels/S02/ReplacementTable");
    ASSERT_TRUE(provider->repTable);
    core->AddComponent<DefaultLevelCore>()->settingsProvider = provider;
    engine::SceneObject* o = engine::Instantiate(
        engine::Assets::Get<engine::Template>("templates/levels/creatures/Nessie"), {0, 0, 0}, 0);
    ASSERT_NE(o, nullptr);
    auto* creature = o->GetComponent<Levels::Nessie>();
    ASSERT_NE(creature, nullptr);
    harness.Step(2);
    auto played = [&](const char* key) {
        return std::count(sounds->played.begin(), sounds->played.end(), key);
    };
    auto scored = [&](const char* key) {
        return std::count(scores->added.begin(), scores->added.end(), key);
    };
    EXPECT_EQ(played("Nessie Roar"), 1) << "it roars as it comes into view";
    // A part counts as held while its body is kinematic and not simulated. A part that is not
    // found under the creature counts as not held, which is right for broken ones because they
    // leave the hierarchy. The loop below first proves that these names do exist, so a misspelt
    // one cannot pass as broken later.
    auto held = [&](const char* part) {
        engine::Transform* t = o->transform().Find(part);
        if (!t) return false;
        auto* b = t->sceneObject()->GetComponent<engine::Rigidbody>();
        return b && b->bodyType() == engine::RigidbodyType::Kinematic && !b->simulated();
    };
    for (const char* part : {"Fin0", "Fin1", "Fin2", "Neck", "Head/Shell", "Crest", "Tail"})
        EXPECT_TRUE(held(part)) << part;

    const engine::Vector3 head = o->transform().Find("Head")->position();
    std::vector<engine::Rigidbody*> cargo;
    for (int hit = 1; hit <= 3; ++hit) {
        SCOPED_TRACE(hit);
        engine::SceneObject* c = engine::Instantiate(
            engine::Assets::Get<engine::Template>("templates/characters/Farmer"), {head.x, head.y + 3, 0}, 0);
        MVGlobalUtility::DestroyChildrenImmidiate(&c->transform());
        c->GetComponent<engine::Rigidbody>()->set_velocity({0, -10});
        // Waits for the level to match the hit number exactly: a contact that counted twice would
        // jump past it and run into the limit of 60 steps.
        ASSERT_TRUE(harness.StepUntil([&] { return creature->damageLevel() == hit; }, 60));
        EXPECT_EQ(played("Nessie Impact"), hit);
        // Removed at once, so that the same character cannot touch the head again and use up the
        // next level.
        engine::DestroyImmediate(c);
        if (hit == 2) {
            ASSERT_EQ(creature->cargoJoints().size(), 2u) << "cargo at the second hit";
            for (const auto& joint : creature->cargoJoints()) {
                ASSERT_TRUE(joint);
                cargo.push_back(joint->connectedBody());
                ASSERT_NE(cargo.back(), nullptr);
                EXPECT_NE(cargo.back()->sceneObject()->GetComponent<AnimationCharacter>(), nullptr)
                    << "a figure of the level";
            }
        }
    }
    EXPECT_FALSE(held("Fin0") || held("Fin1") || held("Fin2")) << "a fin a hit";
    // Released joints keep their entries in the list; the references turn false once the joints
    // are destroyed.
    for (const auto& joint : creature->cargoJoints()) EXPECT_FALSE(joint) << "thrown off";
    EXPECT_EQ(scored("Nessie Defeated"), 1);
    // Still held right after the third hit: the collapse waits for its delay.
    EXPECT_TRUE(held("Neck"));
    // 95 steps of 1/60 s are 1.58 s, just past the delay of 1.5 s.
    harness.Step(95);
    EXPECT_EQ(scored("Nessie Damaged"), 3) << "the damage clip scores each hit";
    EXPECT_FALSE(held("Neck") || held("Crest") || held("Tail")) << "collapsed after 1.5 s";

    ObjectTouchSystem* touch = engine::SceneObject::Create("Touch")->AddComponent<ObjectTouchSystem>();
    const engine::Vector3 body = o->transform().Find("Body")->position();
    // A press is given in screen coordinates, so the body's place in the world goes through the
    // main camera first; the depth is dropped.
    const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(body);
    touch->Press({at.x, at.y});
    EXPECT_EQ(played("Nessie Pain"), 1) << "a tap on its body";
}

TEST_F(ObstacleContentTest, TheShippedDebugSettingsNameNoRagdoll) {
    auto debug = engine::Assets::Get<UserDebugSettings>("settings/UserDebugSettings");
    ASSERT_TRUE(debug);
    EXPECT_EQ(debug->ragdollObject(), nullptr);
}

}  // namespace
}  // namespace morvella

namespace morvella {
namespace {

TEST_F(ObstacleContentTest, AParkedCarDrivesOffAfterItsWaitAndIsGoneAtTheClipsEnd) {
    engine::SceneObject* car =
        engine::Instantiate(engine::Assets::Get<engine::Template>("templates/levels/obstacles/ParkedCar"));
    ASSERT_TRUE(car);
    // The angle is drawn anew for each car, so the test can only check its range, both ends
    // included.
    const float angle = car->transform().rotation();
    EXPECT_TRUE(angle >= -4 && angle <= 4) << angle;
    // The car destroys itself during the test. This reference can be asked afterwards, while `car`
    // and `shell` may be used only as long as it holds, hence the assertion before the shell is
    // read again.
    engine::Ref<engine::SceneObject> alive(car);
    engine::Transform* shell = car->transform().Find("Shell");
    int parked = 0;
    // The shell stays at exactly 0 until the driving clip moves it, so the loop counts the waiting
    // frames. 1 to 3 s are 60 to 180 frames, and the bounds below leave a frame or two for the
    // start. The limit of 200 ends the loop if the car does not go.
    while (parked < 200 && shell->localPosition().x == 0) {
        harness.Step(1);
        ++parked;
    }
    EXPECT_GE(parked, 59) << "parked for at least 1 s";
    EXPECT_LE(parked, 182) << "and at most 3 s";
    // 85 steps are about 1.42 s, just short of the clip's 1.5 s; the 10 after them carry it past
    // the end.
    harness.Step(85);
    ASSERT_TRUE(alive) << "driving for 1.5 s";
    EXPECT_GT(shell->localPosition().x, 10);
    harness.Step(10);
    EXPECT_FALSE(alive) << "the clip's end event takes it away";
}

}  // namespace
}  // namespace morvella

namespace morvella {
namespace {

TEST_F(ObstacleContentTest, AFloatingObstacleKeepsTheHeadsFallAndRushesToWhereItWas) {
    engine::SceneObject* head = engine::Instantiate(
        engine::Assets::Get<engine::Template>("templates/characters/Farmer"), {4, 0, 0}, 0);
    // The obstacle steers by the player object, so the head is registered before the crate is
    // created.
    MVRuntimeData::set_PlayerObject(head->GetComponent<PeltoCharacter>());
    head->GetComponent<engine::Rigidbody>()->set_gravityScale(0);
    head->GetComponent<engine::Rigidbody>()->set_velocity({0, -6});
    // The crate starts 10 units left of the head and 8 below it, so rushing toward the head's side
    // means a positive x velocity, while its y velocity should settle near the head's -6.
    engine::SceneObject* crate = engine::Instantiate(
        engine::Assets::Get<engine::Template>("templates/levels/obstacles/FloatingCrate"), {-6, -8, 0}, 0);
    harness.Step(10);
    auto* body = crate->GetComponent<engine::Rigidbody>();
    EXPECT_NEAR(body->velocity().y, head->GetComponent<engine::Rigidbody>()->velocity().y, 0.5f)
        << "it keeps the chain's vertical speed";
    EXPECT_GT(body->velocity().x, 0) << "toward the head's side";
}

}  // namespace
}  // namespace morvella
