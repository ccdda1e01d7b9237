// The giant face: glasses, wig, bounce and drop-off, throat, mouth curve and the one hit per
// object, on a test face whose parts sit apart so that a dropped character meets only one.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FirstStage.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/RNGStateStack.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/settings/MVGameSettings.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "map/MapWaypointDataList.h"
#include "stage/GameMain.h"
#include "stage/objects/Elite.h"
#include "stage/scoring/BaseScoreStore.h"
#include "support/Harness.h"

namespace morvella {
namespace {

using engine::Vector2;

// Records the ids in the order they are scored instead of totalling them, so a test can check how
// often an id came, and also that nothing else was scored and in what order.
class SpyScoreStore : public BaseScoreStore {
public:
    void AddScore(std::string_view id) override { added.emplace_back(id); }
    int Count(std::string_view id) const {
        return static_cast<int>(std::count(added.begin(), added.end(), id));
    }
    std::vector<std::string> added;
};

class EliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        MVRuntimeData::Initialize();
        MVRuntimeData::set_CanDisconnectCharacters(true);
        // Without gravity a dropped character keeps the speed it was given, which lets the tests
        // expect exact delays and bounce velocities.
        engine::Physics::set_gravity({0, 0});
        scores = engine::SceneObject::Create("Scores")->AddComponent<SpyScoreStore>();
        // The events are reached through static calls and the listeners capture this, so the ids
        // are kept for TearDown to remove them before the fixture goes away.
        hitId =
            MVRuntimeEvents::OnHitElite().AddListener([this](PeltoCharacter* c) { hitElite.push_back(c); });
        mouthId =
            MVRuntimeEvents::OnEnterMouth().AddListener([this](PeltoCharacter* c) { entered.push_back(c); });
    }
    void TearDown() override {
        MVRuntimeEvents::OnHitElite().RemoveListener(hitId);
        MVRuntimeEvents::OnEnterMouth().RemoveListener(mouthId);
    }

    /// The test face with `fields` laid over the Elite's own.
    Elite* MakeFace(const nlohmann::json& fields = nlohmann::json::object()) {
        // This is a copy of the asset's description, so the fields laid over it do not leak into
        // the next face made from the same template.
        nlohmann::json description =
            engine::Assets::Get<engine::Template>("templates/EliteFace")->description();
        // update replaces the keys given in fields and keeps the component's others, so a test
        // names only what it changes.
        for (auto& component : description["components"])
            if (component["type"] == "Elite") component.update(fields);
        engine::SceneObject* root = engine::Instantiate(std::make_shared<engine::Template>(description));
        face = root->GetComponent<Elite>();
        animator = root->GetComponent<engine::Animator>();
        // Gives the new face one frame before a test drops anything on it or reads its state.
        harness.Step(1);
        return face;
    }
    /// A character at `at` moving with `velocity` (no gravity, so the impact speed is exact).
    PeltoCharacter* Drop(Vector2 at, Vector2 velocity) {
        auto tpl = engine::Assets::Get<engine::Template>("templates/Diner");
        engine::SceneObject* o = engine::Instantiate(tpl, {at.x, at.y, 0}, 0);
        o->GetComponent<engine::Rigidbody>()->set_velocity(velocity);
        return o->GetComponent<PeltoCharacter>();
    }
    static engine::Rigidbody* Body(PeltoCharacter* c) {
        return c->sceneObject()->GetComponent<engine::Rigidbody>();
    }
    /// Drops a new character onto the part at `partX` (row y 10) and steps until `heard()` holds.
    template <class F>
    PeltoCharacter* HitPart(float partX, F heard) {
        // From y 12 to the row at y 10 is 2 units, about 0.1 seconds or 6 frames at speed 20, so
        // 60 frames leave ample room. A miss is reported but does not stop the test, and the
        // character is returned either way.
        PeltoCharacter* c = Drop({partX, 12}, {0, -20});
        EXPECT_TRUE(harness.StepUntil(heard, 60));
        return c;
    }
    // The name is a path below the face, such as BrokenGlasses/Piece, and must exist, because the
    // result of Find is used unchecked.
    engine::SceneObject* Part(const char* name) { return face->transform().Find(name)->sceneObject(); }

    // Declared first, so it is built before and destroyed after the other members. The pointers
    // below refer to objects living in its scene and own nothing.
    testing::Harness harness{{.assetFolder = MORVELLA_TEST_ASSETS "/stage"}};
    SpyScoreStore* scores = nullptr;
    Elite* face = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<PeltoCharacter*> hitElite, entered;
    engine::EngineEvent<PeltoCharacter*>::ListenerId hitId{}, mouthId{};
};

// The parts' x positions in the face's own unmirrored layout, 10 units apart.
constexpr float kFaceX = -20, kGlassesX = -10, kWigX = 0, kJawX = 10;

TEST_F(EliteTest, GlassesCrackLevelByLevelAndBreakOnlyWithAFourthThreshold) {
    struct Case {
        std::vector<int> thresholds;
        std::vector<int> levels;  // after each of four hits
        bool breaks;
    };
    // The level rises by one with each hit and stops at the number of thresholds: after the fourth
    // hit three thresholds leave it at 3, while four take it to 4 and break the glasses. The
    // threshold values are not hit counts here, as the first hit already gives level 1 with a
    // first threshold of 3.
    for (const Case& c : {Case{{3, 5, 7}, {1, 2, 3, 3}, false}, Case{{3, 5, 7, 9}, {1, 2, 3, 4}, true}}) {
        SCOPED_TRACE(::testing::Message() << c.thresholds.size() << " thresholds");
        scores->added.clear();
        MakeFace({{"glassesDamageLevelThreshold", c.thresholds}});
        for (int hit = 0; hit < 4; ++hit) {
            // Each hit needs a new character, because the face counts one object only once.
            PeltoCharacter* diner =
                HitPart(kGlassesX, [&] { return face->GetGlassesCollisionNum() == hit + 1; });
            EXPECT_EQ(face->currentGlassesLevel(), c.levels[hit]) << "hit " << hit + 1;
            EXPECT_EQ(animator->GetInteger("Glasses"), c.levels[hit]) << "hit " << hit + 1;
            // Cleared away before the next drop, so the old character cannot lie in the way of the
            // new one.
            engine::Destroy(diner->sceneObject());
            harness.Step(1);
        }
        EXPECT_EQ(Part("BrokenGlasses")->activeSelf(), c.breaks);
        EXPECT_EQ(scores->Count("Elite Glasses"), c.breaks ? 1 : 0);
        if (c.breaks) {
            harness.Step(1);
            auto* piece = Part("BrokenGlasses/Piece")->GetComponent<engine::Rigidbody>();
            // Zero is allowed, since an angle of 0 or pi throws the piece straight sideways; the
            // magnitude check below is what proves it was thrown at all. With no gravity the step
            // above cannot have pulled it down.
            EXPECT_GE(piece->velocity().y, 0) << "thrown upwards, angle in [0, pi]";
            EXPECT_GT(piece->velocity().magnitude(), 0);
        }
        EXPECT_EQ(hitElite.size(), 4u) << "every glasses hit by a character is announced";
        // The second case expects four announcements again, and would otherwise find eight.
        hitElite.clear();
        // The next case puts its face in the same place, so this one has to be gone first.
        engine::Destroy(face->sceneObject());
        harness.Step(1);
    }
}

TEST_F(EliteTest, TheThirdWigHitFlipsTheWigAndScoresOnce) {
    MakeFace();
    engine::Rigidbody* wig = Part("WigBody")->GetComponent<engine::Rigidbody>();
    // The fourth hit goes one past the flip: the level still rises to 4, but the wig stays flipped
    // and its score stays at one.
    for (int hit = 1; hit <= 4; ++hit) {
        PeltoCharacter* diner = HitPart(kWigX, [&] { return face->wigLevel() == hit; });
        EXPECT_EQ(animator->GetInteger("Wig"), hit);
        EXPECT_EQ(face->flippedWig(), hit >= 3) << "hit " << hit;
        // Until the flip the wig's body takes no part in the physics; from the third hit on it is
        // simulated and can fly off.
        EXPECT_EQ(wig->simulated(), hit >= 3) << "hit " << hit;
        EXPECT_EQ(scores->Count("Elite Wig"), hit >= 3 ? 1 : 0) << "hit " << hit;
        if (hit == 3) {
            // At weight zero the animator's wig layer has no more influence on the pose, just as
            // the physics body takes over.
            EXPECT_EQ(animator->GetLayerWeight(animator->GetLayerIndex("Wig")), 0);
            harness.Step(1);
            EXPECT_GT(wig->velocity().x, 0) << "pushed off by its force";
            EXPECT_GT(wig->velocity().y, 0);
        }
        engine::Destroy(diner->sceneObject());
        harness.Step(1);
    }
}

TEST_F(EliteTest, AnObjectCountsOnceAcrossGlassesFaceAndWig) {
    MakeFace();
    // The glasses take this character's one hit; the same object is then sent onto the other parts
    // instead of a new one.
    PeltoCharacter* diner = HitPart(kGlassesX, [&] { return face->GetGlassesCollisionNum() == 1; });
    for (float x : {kFaceX, kWigX}) {
        Body(diner)->set_position({x, 12});
        Body(diner)->set_velocity({0, -20});
        // Nothing is expected to happen, so there is no condition to wait for. Thirty frames at
        // speed 20 cover 10 units, well beyond the 2 units to the part.
        harness.Step(30);
    }
    EXPECT_EQ(face->GetFaceCollisionNum(), 0);
    EXPECT_EQ(face->wigLevel(), 0);
    EXPECT_EQ(hitElite.size(), 1u);

    // A retry forgets who hit.
    MVRuntimeEvents::OnRetryGame().Invoke();
    Body(diner)->set_position({kFaceX, 12});
    Body(diner)->set_velocity({0, -20});
    harness.Step(30);
    // The same drop that counted nothing before the retry counts now, so the zeros above came from
    // the memory of who had hit and not from missing the part.
    EXPECT_EQ(face->GetFaceCollisionNum(), 1);
}

TEST_F(EliteTest, BouncedCharactersDropOffAfterADelayFromTheImpactSpeed) {
    struct Case {
        float speed;
        float delay;
    };
    // The harder impact gives the shorter wait. Both expected values rely on the speed at contact
    // being exactly the one given to Drop.
    for (const Case& c : {Case{25, 1.125f}, Case{80, 0.5f}}) {
        SCOPED_TRACE(::testing::Message() << "impact speed " << c.speed);
        MakeFace();
        PeltoCharacter* diner = Drop({0, -7}, {0, -c.speed});
        ASSERT_TRUE(harness.StepUntil([&] { return face->GetHittedInfos().size() == 1; }, 60));
        EXPECT_NEAR(face->GetHittedInfos()[0].delay, c.delay, 1e-4f);

        // From the bounce on: the face has counted the frame it bounced in already.
        float waited = face->GetHittedInfos()[0].elapsed;
        // The limit of 5 seconds keeps a character that is never released from hanging the test;
        // the bounds after the loop then fail.
        while (!face->GetHittedInfos().empty() && waited < 5) {
            // While a character is on the list its gravity is switched off; the release sets the
            // scale to 10, checked below.
            EXPECT_EQ(Body(diner)->gravityScale(), 0) << "still waiting at " << waited;
            harness.Step(1);
            waited += engine::Time::deltaTime();
        }
        EXPECT_GT(waited, c.delay);
        // The release comes on a frame boundary, so it may be late by up to one frame. A delay of
        // 1.125 seconds is 67.5 frames at 60 a second, so it happens on the 68th, at about 1.133.
        EXPECT_LE(waited, c.delay + 1.0f / 60);
        EXPECT_EQ(Body(diner)->gravityScale(), 10);

        // Bounced once per face: landing on it again adds nothing.
        Body(diner)->set_position({0, -7});
        Body(diner)->set_velocity({0, -c.speed});
        harness.Step(30);
        // The list was empty before this second landing, so an entry here would mean that the face
        // had taken the same character twice.
        EXPECT_TRUE(face->GetHittedInfos().empty());
        engine::Destroy(face->sceneObject());
        engine::Destroy(diner->sceneObject());
        harness.Step(1);
    }
}

TEST_F(EliteTest, TheBounceLeansAwayFromTheFacesCentre) {
    struct Case {
        float dx;
        float k;
    };
    MakeFace();
    // k is the sideways share of the bounce against an upward 1. It is 0.4 for both dx 0 and -3,
    // 0.7 at 2.5 and 1.0 at 10. One face serves all the cases, so each brings a character that has
    // not bounced yet.
    for (const Case& c : {Case{0, 0.4f}, Case{-3, 0.4f}, Case{2.5f, 0.7f}, Case{10, 1.0f}}) {
        SCOPED_TRACE(::testing::Message() << "dx " << c.dx);
        PeltoCharacter* diner = Drop({c.dx, -8}, {0, -10});
        ASSERT_TRUE(harness.StepUntil([&] { return Body(diner)->velocity().y > 0; }, 60));
        // The bounce has speed 30 whatever its direction, although the character falls at 10. For
        // k 0.4 the length of (0.4, 1) is about 1.077, giving roughly (11.14, 27.85); for k 1 both
        // parts are about 21.21.
        Vector2 expected = Vector2{c.k, 1}.normalized() * 30;
        EXPECT_NEAR(Body(diner)->velocity().x, expected.x, 1e-3f);
        EXPECT_NEAR(Body(diner)->velocity().y, expected.y, 1e-3f);
        engine::Destroy(diner->sceneObject());
    }
}

TEST_F(EliteTest, ACharacterDestroyedBeforeItsDropOffLeavesTheList) {
    MakeFace();
    PeltoCharacter* diner = Drop({0, -8}, {0, -10});
    ASSERT_TRUE(harness.StepUntil([&] { return face->GetHittedInfos().size() == 1; }, 60));
    engine::Destroy(diner->sceneObject());
    // Two frames are about 0.03 seconds, far less than the 0.5 seconds that the fastest impact
    // tested has to wait, so the entry leaves because its character is gone and not because its
    // time was up.
    harness.Step(2);
    EXPECT_TRUE(face->GetHittedInfos().empty());
}

TEST_F(EliteTest, TheThroatCountsEachCharacterOnce) {
    MakeFace();
    // Through the throat's trigger twice, by its relay.
    PeltoCharacter* first = Drop({30, 14}, {0, -10});
    harness.Step(60);
    // Only the position is set back; the fall of 10 units a second goes on without gravity, so the
    // next 60 frames carry it through the trigger again.
    Body(first)->set_position({30, 14});
    harness.Step(60);
    EXPECT_EQ(entered, (std::vector<PeltoCharacter*>{first}));

    // Placed at rest far from the face, so this character can be counted only through the direct
    // calls below.
    PeltoCharacter* second = Drop({60, 50}, {0, 0});
    auto collider = [](PeltoCharacter* c) { return c->sceneObject()->GetComponent<engine::Collider>(); };
    face->OnPassThroat(collider(second));
    face->OnPassThroat(collider(second));
    // Already counted by its falls through the trigger, so of these five calls only the first one
    // for second adds anything, and the total is 2.
    face->OnPassThroat(collider(first));
    face->OnPassThroat(Part("Lid")->GetComponent<engine::Collider>());  // no character
    face->OnPassThroat(nullptr);
    EXPECT_EQ(MVRuntimeData::NumIntoTheMouth(), 2);
    EXPECT_EQ(entered, (std::vector<PeltoCharacter*>{first, second}));
}

TEST_F(EliteTest, TheMouthFollowsACurveForItsLengthInScaledTime) {
    MakeFace();
    // At half scale a frame of 1/60 second advances the scaled time by 1/120, so the curve's 3
    // seconds take about 360 frames. A routine running on unscaled time would finish with only
    // about 1.5 scaled seconds passed.
    engine::Time::set_timeScale(0.5f);
    harness.Step(1);  // the routine's first step reads a scaled frame too
    auto handle =
        face->StartRoutine(face->ControlMouthClosingWithCurve(engine::AnimationCurve::Linear(0, 0, 3, 1)));
    float scaled = 0;
    float halfway = -1;
    while (handle.IsRunning() && scaled < 10) {
        harness.Step(1);
        scaled += engine::Time::deltaTime();
        // Taken once, on the first frame at or past 1.5 seconds, where a straight line from 0 to 1
        // over 3 seconds stands at 0.5.
        if (halfway < 0 && scaled >= 1.5f) halfway = animator->GetFloat("Mouth");
    }
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_GE(scaled, 3.0f);
    // Allows two scaled frames, about 0.017 seconds, for the routine's start and end falling on
    // frame boundaries.
    EXPECT_LE(scaled, 3.0f + 2.0f * 0.5f / 60);
    EXPECT_NEAR(halfway, 0.5f, 0.02f);
    EXPECT_NEAR(animator->GetFloat("Mouth"), 1.0f, 0.01f);
}

TEST_F(EliteTest, TheMouthTweenRunsFromZeroAndAResetShutsIt) {
    MakeFace();
    face->SetMouthFloat(0.8f, 1);
    // Thirty frames are half of the one-second tween, where an ease that is symmetric in and out
    // has covered half the way: 0.4 of 0.8.
    harness.Step(30);
    EXPECT_NEAR(animator->GetFloat("Mouth"), 0.4f, 0.05f) << "eased in and out, half way at half time";
    // Brings the total to 70 frames, past the 60 of the tween, so the value must now be exactly
    // the target.
    harness.Step(40);
    EXPECT_FLOAT_EQ(animator->GetFloat("Mouth"), 0.8f);
    face->SetMouthFloat(1, 1);
    harness.Step(10);
    face->Reset();
    // Reset comes 10 frames into a tween of 60. These further frames would let a tween that was
    // still running move the value away from 0 again.
    harness.Step(10);
    EXPECT_EQ(animator->GetFloat("Mouth"), 0);
}

TEST_F(EliteTest, TheJawPushesBackAndAnnouncesEveryHit) {
    MakeFace();
    EXPECT_TRUE(Part("Lid")->activeSelf()) << "finishing colliders are switched on at the wake";
    PeltoCharacter* diner = HitPart(kJawX, [&] { return !hitElite.empty(); });
    // The drop comes in at 20, so more than 50 upwards means the jaw multiplies the impact speed
    // by over 2.5.
    EXPECT_GT(Body(diner)->velocity().y, 50) << "pushed off by impact speed times bounce";
    // The jaw announces the hit through the event but leaves the face's own collision count alone.
    EXPECT_EQ(face->GetFaceCollisionNum(), 0);
}

TEST_F(EliteTest, AMirroredLevelTurnsTheWholeFaceWithItsColliders) {
    auto settings = engine::Assets::Get<MVGameSettings>("settings/face/GameSettings");
    // Has to be in place, with the mirrored level selected, before the face is made, because the
    // face takes its orientation from the selected level.
    MVGameSettings::set_main(settings);
    auto list = settings->waypointDataList();
    list->set_selected(list->GetWaypointData("Mirrored"));
    MakeFace();
    harness.Step(1);
    EXPECT_LT(face->entireTransform()->localScale().x, 0);
    // Mirroring turns x into -x: the face area moves from -20 to 20 and the jaw from 10 to -10.
    // Asking the physics shows that the colliders turned too, not only the transform.
    engine::Collider* atRight = engine::Physics::OverlapPoint({20, 10});
    ASSERT_NE(atRight, nullptr);
    EXPECT_EQ(atRight->sceneObject()->name(), "FaceArea");
    engine::Collider* atLeft = engine::Physics::OverlapPoint({-10, 10});
    ASSERT_NE(atLeft, nullptr);
    EXPECT_EQ(atLeft->sceneObject()->name(), "Jaw");
}

// The face as authored for the stages: characters dropped onto its parts.
class EliteContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        MVRuntimeData::Initialize();
        MVRuntimeData::set_CanDisconnectCharacters(true);
        // Unlike the test face's fixture this one has gravity, so speeds here are not exact and
        // the tests ask only whether a part was reached.
        engine::Physics::set_gravity({0, -9.81f});
        scores = engine::SceneObject::Create("Scores")->AddComponent<SpyScoreStore>();
        engine::SceneObject* root =
            engine::Instantiate(engine::Assets::Get<engine::Template>("templates/stage/EliteFace"));
        face = root->GetComponent<Elite>();
        harness.Step(1);
    }
    engine::Vector3 At(const char* part) { return face->transform().Find(part)->position(); }
    /// A farmer dropped from above `part`, falling fast, until `done()` or two seconds.
    template <class F>
    void DropOnto(const char* part, F done) {
        engine::Vector3 p = At(part);
        auto farmer = engine::Assets::Get<engine::Template>("templates/characters/Farmer");
        engine::SceneObject* o = engine::Instantiate(farmer, {p.x, p.y + 3, 0}, 0);
        // The farmer is made of several bodies, and each gets the same speed so that the limbs
        // fall together instead of being dragged along.
        for (auto* body : o->GetComponentsInChildren<engine::Rigidbody>()) body->set_velocity({0, -20});
        EXPECT_TRUE(harness.StepUntil(done, 120)) << part;
        // Removed before the next drop, so a farmer that bounced off cannot reach another part
        // later and be taken for the next one's hit.
        engine::Destroy(o);
        harness.Step(1);
    }

    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
    SpyScoreStore* scores = nullptr;
    Elite* face = nullptr;
};

TEST_F(EliteContentTest, EachPartOfTheAuthoredFaceReachesItsHandler) {
    // Every limb has its own body, so a farmer may hit a part more than once.
    for (int i = 0; i < 8 && face->currentGlassesLevel() < 4; ++i) {
        // Compared with the count before this drop, because several limbs may raise it by more
        // than one. The loop stops at level 4 or after eight drops, so a part that never answers
        // cannot keep it going.
        const int before = face->GetGlassesCollisionNum();
        DropOnto("Parts/GlassesHit", [&] { return face->GetGlassesCollisionNum() > before; });
    }
    EXPECT_EQ(face->currentGlassesLevel(), 4) << "the authored glasses break at the fourth hit";
    for (int i = 0; i < 6 && !face->flippedWig(); ++i) {
        const int before = face->wigLevel();
        DropOnto("Parts/WigHit", [&] { return face->wigLevel() > before; });
    }
    EXPECT_TRUE(face->flippedWig());
    // Compares the whole list: the glasses score first, then the wig, each once, and no other id
    // has come from all the drops so far.
    EXPECT_EQ(scores->added, (std::vector<std::string>{"Elite Glasses", "Elite Wig"}));
    DropOnto("Parts/Forehead", [&] { return face->GetFaceCollisionNum() > 0; });
    DropOnto("Parts/BounceArea", [&] { return !face->GetHittedInfos().empty(); });
    // Exactly one, although several limbs of the farmer may pass the throat: the count is by
    // character, not by body.
    DropOnto("Parts/Throat", [&] { return MVRuntimeData::NumIntoTheMouth() == 1; });
    EXPECT_EQ(harness.log().CountAtLeast(engine::LogLevel::Warning), 0);
}

// The first stage of the game's content played from the tap until the face has shut its mouth.
class EliteFlowTest : public ::testing::Test {
protected:
    void SetUp() override { testing::SelectFirstStage(); }
    void TearDown() override { testing::EndStage(harness); }
    testing::Harness harness{{.assetFolder = MORVELLA_GAME_ASSETS, .drawEvery = 0}};
};

TEST_F(EliteFlowTest, TheChainFallsIntoTheMouthAndEachSwallowIsScored) {
    GameMain* main = testing::LoadStage(harness);
    ASSERT_NE(main, nullptr);
    Elite* face = Elite::instance();
    ASSERT_NE(face, nullptr) << "the level's bottom template holds the face";
    auto* animator = face->sceneObject()->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    std::vector<std::string> eaten;
    // Builds the name from the character's id in the form the score entries use, so the two can be
    // compared at the end.
    const auto id = MVRuntimeEvents::OnEnterMouth().AddListener(
        [&](PeltoCharacter* c) { eaten.push_back(c->ObjectID() + " Eaten"); });

    harness.Tap({270, 480});
    // The player holds a finger over the throat for the whole fall, steering the head at it.
    const engine::Transform* throat = face->transform().Find("Parts/Throat");
    ASSERT_NE(throat, nullptr);
    engine::TouchPhase phase = engine::TouchPhase::Began;
    const bool reached = harness.StepUntil(
        [&] {
            if (main->currentStateIs() == GameMain::StateIs::IntoTheMouth) return true;
            const engine::Camera* camera = engine::Camera::main();
            // The phase stays at Began on such a frame, so the stroke still opens properly once
            // there is a camera to aim with.
            if (!camera) return false;
            // Worked out anew each frame, since the camera moves while the throat stays put in the
            // world. Only x follows the throat; the finger's height stays at 480.
            const float x = camera->WorldToScreenPoint(throat->position()).x;
            harness.Touch(0, phase, {x, 480});
            phase = engine::TouchPhase::Moved;
            return false;
        },
        60 * 120);
    // Moved means that a touch was really begun, so the finger is lifted only if it was ever put
    // down.
    if (phase == engine::TouchPhase::Moved) harness.Touch(0, engine::TouchPhase::Ended, {270, 480});
    ASSERT_TRUE(reached);
    EXPECT_EQ(animator->GetFloat("Mouth"), 0) << "open until the ending closes it";
    // The mouth's value runs from 0 when open to 1 when shut, and 0.999 allows for rounding at the
    // end of the movement. The limit is 1200 frames, or 20 seconds.
    const bool shut = harness.StepUntil([&] { return animator->GetFloat("Mouth") > 0.999f; }, 60 * 20);
    MVRuntimeEvents::OnEnterMouth().RemoveListener(id);
    ASSERT_TRUE(shut);

    EXPECT_GT(MVRuntimeData::NumIntoTheMouth(), 0) << "characters passed the throat";
    // Ties the event to the counter: one announcement for each character counted.
    EXPECT_EQ(static_cast<int>(eaten.size()), MVRuntimeData::NumIntoTheMouth());
    BaseScoreStore* store = BaseScoreStore::instance();
    ASSERT_NE(store, nullptr);
    int scored = 0;
    for (const auto& column : store->GetEarningList(ScoreData::ScoreType::Eaten)) {
        // This checks only that every scored kind was among those swallowed; the sum of the
        // counts, compared below, catches a swallow that was missed or scored twice.
        EXPECT_NE(std::find(eaten.begin(), eaten.end(), column.column->scoreName), eaten.end());
        scored += column.count;
    }
    EXPECT_EQ(scored, MVRuntimeData::NumIntoTheMouth()) << "each swallow is scored as its kind's Eaten";
}

}  // namespace
}  // namespace morvella
