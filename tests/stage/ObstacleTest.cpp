// Obstacles: the hit reactor (flags shared by running hits, pushes, knock-off), the feedback
// command, vehicles and animals with their entry-sound throttles, the parked car, the obstacle
// events, figures turning into ragdolls, the floating obstacle and the lake creature.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/BaseSEPlayer.h"
#include "chain/ChainTestKit.h"
#include "chain/DestroyCounter.h"
#include "core/commands/HashCondition.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/settings/MVGameSettings.h"
#include "core/visibles/VisibleObserver.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Template.h"
#include "stage/levels/AnimationCharacter.h"
#include "stage/levels/DefaultLevelAssetsProvider.h"
#include "stage/levels/DefaultLevelCore.h"
#include "stage/levels/ObstacleObject.h"
#include "stage/levels/ReplacementSettingsTable.h"
#include "stage/objects/CharacterDetectors.h"
#include "stage/objects/FeedbackCommand.h"
#include "stage/objects/Nessie.h"
#include "stage/objects/ObstacleReactions.h"
#include "stage/objects/PeltoCharacterFeedbackReactor.h"
#include "stage/objects/ProtoCars.h"
#include "stage/objects/ProtoSheeps.h"
#include "stage/scoring/BaseScoreStore.h"
#include "stage/touch/ObjectTouch.h"
#include "stage/touch/TouchFeedback.h"

namespace morvella::chain_test {
namespace {

using engine::Vector2;
using Reactor = PeltoCharacterFeedbackReactor;

// Takes the place of the sound player and notes the keys. All three overloads write to the same
// list, so a test need not know whether a component plays its sound plainly, at a transform or at
// a point. Each returns null, so no audio source is there to be used.
class SoundLog : public BaseSEPlayer {
public:
    engine::AudioSource* PlayCommonSE(const std::string& key) override {
        played.push_back(key);
        return nullptr;
    }
    engine::AudioSource* PlayCommonSE(const std::string& key, engine::Transform*) override {
        played.push_back(key);
        return nullptr;
    }
    engine::AudioSource* PlayCommonSE(const std::string& key, engine::Vector3) override {
        played.push_back(key);
        return nullptr;
    }
    // Counts exact matches of the key, repeats included.
    int Count(const std::string& key) const {
        return static_cast<int>(std::count(played.begin(), played.end(), key));
    }
    std::vector<std::string> played;
};

// Takes the place of the score store and keeps the ids in the order they arrive, repeats included,
// so a test sees whether a score was thrown once or several times.
class ScoreLog : public BaseScoreStore {
public:
    void AddScore(std::string_view id) override { added.emplace_back(id); }
    int Count(const std::string& id) const {
        return static_cast<int>(std::count(added.begin(), added.end(), id));
    }
    std::vector<std::string> added;
};

/// Reads plain `fields` (no references) onto a component or record as a scene file would.
template <class T>
void Set(T* target, const nlohmann::json& fields) {
    engine::ReadContext context("test");
    engine::Reflector r = engine::Reflector::Reading(fields, context);
    target->Reflect(r);
}

// Makes a template from the description and puts one instance into the scene. References in these
// descriptions are paths that begin with the root's own name: "Car" is the root and "Car/Bonnet"
// its child. A root that is renamed therefore needs its references renamed too.
engine::SceneObject* Build(const nlohmann::json& description) {
    return engine::Instantiate(std::make_shared<engine::Template>(description));
}

// Builds one push setting. Minimum and maximum are the same, so the random draw has one possible
// result: Params(10, 5) is a force of 10 and a torque of 5. With `positive` the torque turns to
// the positive side; without it the sign is drawn for the whole push.
nlohmann::json Params(float force, float torque, bool positive = true, int mode = 1) {
    return {{"forceMode", mode},
            {"force", {{"min", force}, {"max", force}}},
            {"torque", {{"min", torque}, {"max", torque}}},
            {"randomSignedTorque", positive}};
}

// Adds to the chain fixture what obstacles need: recorders for sounds and scores, a count of
// obstacle hits, and a builder for a bare obstacle with a reactor. Many tests call the reactor or
// the event handlers directly, so that contacts come at a known frame without waiting for physics.
class ObstacleTest : public ChainTest {
protected:
    // The base goes first, since the objects below are created in the scene it prepares. Both
    // flags start granted, because a hit gives back just what it took: a flag already false at the
    // start would stay false and hide the effect.
    void SetUp() override {
        ChainTest::SetUp();
        MVRuntimeData::set_CanAdjustFallingVelocity(true);
        MVRuntimeData::set_CanControlPlayer(true);
        sounds = engine::SceneObject::Create("Sounds")->AddComponent<SoundLog>();
        scores = engine::SceneObject::Create("Scores")->AddComponent<ScoreLog>();
        // The static event outlives the fixture that the listener captures, so the id is kept for
        // removal in TearDown.
        hitEvent = MVRuntimeEvents::OnCharacterHitOnObstacle().AddListener([this] { ++obstacleHits; });
    }
    void TearDown() override { MVRuntimeEvents::OnCharacterHitOnObstacle().RemoveListener(hitEvent); }

    /// An obstacle with a body at `at` and its reactor with `fields`.
    Reactor* MakeReactor(Vector2 at, const nlohmann::json& fields = nlohmann::json::object()) {
        // No pushes unless a test asks: the chain keeps its shape and its head.
        nlohmann::json reactor = {
            {"type", "PeltoCharacterFeedbackReactor"},   {"_selfRb2ds", {"Obstacle"}},
            {"_selfFeedbackOnNormal", Params(0, 0)},     {"_selfFeedbackOnBoost", Params(0, 0)},
            {"_oppositeFeedbackOnNormal", Params(0, 0)}, {"_oppositeFeedbackOnDisconnection", Params(0, 0)}};
        // Replaces whole entries and does not merge inside them. A test that passes
        // "_selfFeedbackOnNormal" puts its own push in place of the zero one, while the entries it
        // leaves out keep pushing with nothing.
        reactor.update(fields);
        engine::SceneObject* o =
            Build({{"name", "Obstacle"},
                   {"position", {at.x, at.y}},
                   {"components", {{{"type", "Rigidbody"}, {"_gravityScale", 0}}, reactor}}});
        // Overwritten by each call, so after two reactors are made this is the body of the second.
        selfBody = o->GetComponent<engine::Rigidbody>();
        return o->GetComponent<Reactor>();
    }
    /// Runs the hit and its frame of waiting: the pushes are done.
    void HitNow(Reactor* reactor, PeltoCharacter* s) {
        // Feedback only starts the hit; the pushes wait for the next frame. Tests that need the
        // state before the pushes call Feedback themselves.
        reactor->Feedback(s);
        harness.Step(1);
    }

    SoundLog* sounds = nullptr;
    ScoreLog* scores = nullptr;
    engine::Rigidbody* selfBody = nullptr;
    int obstacleHits = 0;
    engine::EngineEvent<>::ListenerId hitEvent{};
};

// Follows one hit from start to end, first on the head and then on the tail. Both lose the
// fall-speed adjustment, but only a hit on the head takes control from the player.
TEST_F(ObstacleTest, AHitTakesFallSpeedAndTheHeadsControlForAFrameAndItsLength) {
    std::vector<PeltoCharacter*> chain = StandingChain(3);
    for (int who : {0, 2}) {
        SCOPED_TRACE(who == 0 ? "the head" : "a tail character");
        Reactor* reactor = MakeReactor({5, 0}, {{"_feedbackInternal", 0.5}});
        harness.Step(1);
        reactor->Feedback(chain[who]);
        EXPECT_TRUE(reactor->IsProcessing());
        EXPECT_FALSE(MVRuntimeData::CanAdjustFallingVelocity());
        EXPECT_EQ(MVRuntimeData::CanControlPlayer(), who != 0);
        reactor->Feedback(chain[1]);  // a second contact starts nothing
        // The hit lasts one frame of waiting plus 0.5 s, which is 30 frames. After 29 steps it
        // must still run, and after 32 it must be over.
        harness.Step(29);
        EXPECT_TRUE(reactor->IsProcessing());
        harness.Step(3);
        EXPECT_FALSE(reactor->IsProcessing());
        EXPECT_TRUE(MVRuntimeData::CanAdjustFallingVelocity());
        EXPECT_TRUE(MVRuntimeData::CanControlPlayer());
        // The count is shared by all reactors. If it did not return to zero, the next hit would
        // not be seen as the first one and the flags could stay taken.
        EXPECT_EQ(Reactor::RunningHits(), 0);
        engine::DestroyImmediate(reactor->sceneObject());
    }
}

// Takes the shared flags through four cases in one scene: withheld beforehand, two hits
// overlapping, slow motion ending during a hit, and a reactor destroyed during a hit. Each case
// leaves the flags in a state the next one sets again before it starts.
TEST_F(ObstacleTest, RunningHitsGiveBackOnlyWhatTheyTookAndNothingAfterSlowMotionEnded) {
    std::vector<PeltoCharacter*> chain = StandingChain(2);
    // Enforcement off before the hit stays off after it.
    Reactor* a = MakeReactor({5, 0}, {{"_feedbackInternal", 0.2}});
    // The two lengths differ so that the hits can overlap and end apart: `a` runs for 12 frames
    // and `b` for 30, each after its frame of waiting.
    Reactor* b = MakeReactor({-5, 0}, {{"_feedbackInternal", 0.5}});
    harness.Step(1);
    MVRuntimeData::set_CanAdjustFallingVelocity(false);
    HitNow(a, chain[0]);
    // With the step inside HitNow this makes 21 frames, past the 13 that `a` needs, so the hit has
    // ended when the flags are read.
    harness.Step(20);
    EXPECT_FALSE(MVRuntimeData::CanAdjustFallingVelocity()) << "a hit never grants what the stage withheld";
    EXPECT_TRUE(MVRuntimeData::CanControlPlayer());

    // Two overlapping hits: the flags come back when the later one ends.
    MVRuntimeData::set_CanAdjustFallingVelocity(true);
    HitNow(a, chain[0]);
    HitNow(b, chain[0]);
    // `a` has now had 17 frames and is over, while `b` has had 16 of its 31. The 20 steps further
    // down take `b` past its end too.
    harness.Step(15);
    EXPECT_FALSE(a->IsProcessing());
    EXPECT_FALSE(MVRuntimeData::CanAdjustFallingVelocity()) << "b still runs";
    EXPECT_FALSE(MVRuntimeData::CanControlPlayer());
    harness.Step(20);
    EXPECT_TRUE(MVRuntimeData::CanAdjustFallingVelocity());
    EXPECT_TRUE(MVRuntimeData::CanControlPlayer());

    // Slow motion ends during a hit: the state's word stands.
    HitNow(b, chain[0]);
    // From here on the flags belong to whatever follows slow motion. The hit still runs to its end
    // within the 40 steps, but it gives nothing back, so both flags stay as the hit left them.
    MVRuntimeEvents::OnExitSlowmotion().Invoke();
    harness.Step(40);
    EXPECT_FALSE(MVRuntimeData::CanAdjustFallingVelocity());
    EXPECT_FALSE(MVRuntimeData::CanControlPlayer());

    // The run's objects go mid-hit: the destroyed reactor gives back what it took.
    MVRuntimeData::set_CanAdjustFallingVelocity(true);
    // The case before left both flags false. They have to be granted again, or the hit would take
    // nothing and its return could not be seen.
    MVRuntimeData::set_CanControlPlayer(true);
    HitNow(b, chain[0]);
    // The destruction happens at the end of the frame, hence the step before the flags are read.
    // The hit had most of its 0.5 s left, so the flags can only have come back through the
    // destruction.
    engine::Destroy(b->sceneObject());
    harness.Step(1);
    EXPECT_TRUE(MVRuntimeData::CanAdjustFallingVelocity());
    EXPECT_TRUE(MVRuntimeData::CanControlPlayer());
    EXPECT_EQ(Reactor::RunningHits(), 0);
}

// The first half checks the directions of a real hit, the second calls Push directly to check how
// the sign of the torque is drawn.
TEST_F(ObstacleTest, PushesGoAwayFromEachOtherWithOneSignPerPush) {
    std::vector<PeltoCharacter*> chain = StandingChain(1);
    // The obstacle stands to the right of the character, so being pushed apart means positive x
    // for the obstacle and negative x for the character. The forces and torques differ between the
    // two sides, 10 and 5 against 3 and 7.
    Reactor* reactor = MakeReactor(
        {4, 0}, {{"_selfFeedbackOnNormal", Params(10, 5)}, {"_oppositeFeedbackOnNormal", Params(3, 7)}});
    harness.Step(1);
    HitNow(reactor, chain[0]);
    EXPECT_GT(selfBody->velocity().x, 0) << "the obstacle goes away from the character (-u)";
    EXPECT_GT(selfBody->angularVelocity(), 0) << "a set randomSignedTorque turns positive";
    // A character consists of several bodies, and the push has to reach each of them, not just the
    // one that was touched.
    chain[0]->IterateRb2ds([](engine::Rigidbody& b) {
        EXPECT_LT(b.velocity().x, 0) << "the character goes along +u, away from the obstacle";
        EXPECT_GT(b.angularVelocity(), 0);
    });

    // Clear: one sign per push, drawn before the bodies' draws; a zero distance pushes nowhere.
    engine::SceneObject* o = engine::SceneObject::Create("Bodies");
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < 3; ++i) {
        auto* b = engine::SceneObject::Create("B", &o->transform())->AddComponent<engine::Rigidbody>();
        b->transform().set_position({20.0f + 3 * i, 0, 0});
        bodies.push_back(b);
    }
    Reactor::FeedbackParams p;
    Set(&p, Params(1, 10, false));
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        // The seed is set twice. The first time the test draws one value itself, the second time
        // Push draws that same value as its sign. A value above 0.5 must turn all three bodies to
        // the positive side, any other to the negative. If Push drew anything before its sign, the
        // prediction would fail for some seeds.
        engine::Random::InitState(static_cast<int>(seed));
        const float signDraw = engine::Random::value();
        engine::Random::InitState(static_cast<int>(seed));
        // Clears the spin left by the seed before, which would otherwise add to the new one and
        // could hide its sign.
        for (auto* b : bodies) b->set_angularVelocity(0);
        // The direction has no length here. Dividing by it would give NaN, so the push must leave
        // the velocity at exactly zero and still apply the torque.
        Reactor::Push(p, bodies, {0, 0});
        harness.Step(1);
        for (auto* b : bodies) {
            EXPECT_EQ(b->angularVelocity() > 0, signDraw > 0.5f) << "seed " << seed;
            EXPECT_FALSE(std::isnan(b->velocity().x));
            EXPECT_EQ(b->velocity(), Vector2(0, 0));
        }
    }
    Reactor::Push(p, {}, {1, 0});  // nothing to push: nothing drawn
}

// Each row builds a new chain and hits it twice, the second time after the reactor is idle again.
// Whoever is touched, it is the head that comes off, and the last remaining character stays.
TEST_F(ObstacleTest, KnockOffTakesTheHeadWhoeverTouchedAndKeepsItsCountdown) {
    struct Row {
        const char* what;
        nlohmann::json fields;
        int chainLength;
        bool boost;
        int off;  // characters off after two hits 0.6 s apart
    };
    // With the default settings nothing comes off. A reactor limited to the first time takes one
    // character over both hits, without that limit it takes two. In the last row the knock-off is
    // allowed but would leave nobody, so none comes off.
    const Row rows[] = {
        {"defaults push only", nlohmann::json::object(), 3, false, 0},
        {"normal, only first", {{"_canDisconnectOnNormal", true}}, 3, false, 1},
        {"normal, again after the countdown",
         {{"_canDisconnectOnNormal", true}, {"_disconnectionOnlyFirst", false}},
         3,
         false,
         2},
        {"a lone character stays", {{"_canDisconnectOnNormal", true}}, 1, false, 0},
    };
    std::vector<engine::Ref<engine::SceneObject>> rowObjects;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // By object: a knocked-off character has lost its character part already.
        for (const auto& o : rowObjects)
            if (o) engine::DestroyImmediate(o.get());
        rowObjects.clear();
        // The list still names characters of the row before, which have just been destroyed, so it
        // is emptied before the next chain is built.
        spawned.clear();
        std::vector<PeltoCharacter*> chain = StandingChain(row.chainLength);
        for (PeltoCharacter* c : chain) rowObjects.emplace_back(c->sceneObject());
        nlohmann::json fields = row.fields;
        fields["_feedbackInternal"] = 0.2;  // idle again before the second hit
        Reactor* reactor = MakeReactor({5, 0}, fields);
        harness.Step(1);
        const int before = static_cast<int>(manager->Characters().size());
        // The tail is touched on purpose: if the touched character were the one knocked off, the
        // head check below would fail.
        PeltoCharacter* touching = chain.back();
        // The chain drops the head's character part at once; its object flies on for 3 s.
        const PeltoCharacter* head = chain[0];
        // The character part may be gone after the hit, so `head` serves only for comparing
        // addresses. Whether the object itself still exists is asked through this reference.
        const engine::Ref<engine::SceneObject> headObject(chain[0]->sceneObject());
        HitNow(reactor, touching);
        if (row.off > 0) {
            EXPECT_NE(manager->Underside(), head) << "the head came off";
            EXPECT_TRUE(headObject) << "destroyed only 3 s later";
        }
        // The lone character's row comes through here as well: the attempt counts as the first
        // disconnection even though nobody left.
        if (row.fields.value("_canDisconnectOnNormal", false)) {
            EXPECT_TRUE(reactor->alreadyDisconnected()) << "set whether or not one came off";
        }
        // With the step inside HitNow the second hit comes 37 frames after the first, about 0.6 s,
        // by which time the hit of 0.2 s has long ended.
        harness.Step(36);
        // The second hit goes to whoever leads the chain by then, since the first head may have
        // left.
        if (manager->Underside()) HitNow(reactor, manager->Underside());
        harness.Step(60);
        EXPECT_EQ(before - static_cast<int>(manager->Characters().size()), row.off);
        engine::DestroyImmediate(reactor->sceneObject());
    }
}

// Vehicles and animals: a car with a body and a bonnet relay, a sheep with a hit relay.
struct Car {
    engine::SceneObject* root;
    ProtoCarModel* model;
    ProtoCarObserver* observer;
    Reactor* reactor;
    VisibleObserver* visible;
    engine::Animator* animator;
};

// Builds a car with its components on one object, so that the references named "Car" lead back to
// the root; only the bonnet's score sits on a child. Both scores allow repeats, because a score
// given just once could not show how many contacts were counted. The place is set after building,
// in world coordinates.
Car MakeCar(Vector2 at) {
    const nlohmann::json description = nlohmann::json::parse(R"({"name": "Car", "components": [
        {"type": "Rigidbody", "_gravityScale": 0},
        {"type": "Animator", "_controller": "stage/animation/Obstacle"},
        {"type": "VisibleObserver"},
        {"type": "ScoreThrower", "scoreID": "Body", "onlyFirst": false},
        {"type": "PeltoCharacterFeedbackReactor", "_selfRb2ds": ["Car"], "_fallingObject": "Car"},
        {"type": "ProtoCarSoundPlayer", "hitSEName": "Car Impact", "enterSEName": "Car Horn"},
        {"type": "ProtoCarAnimator", "animator": "Car", "firstHitParamName": "FirstHit", "hitParamName": "Hit"},
        {"type": "ProtoCarObserver", "becameVisibleObserver": "Car"},
        {"type": "ProtoCarController", "animator": "Car", "observer": "Car", "soundPlayer": "Car"},
        {"type": "ProtoCarModel", "controller": "Car", "feedbackReactor": "Car", "hittenScoreThrower": "Car",
         "hittenToBonnetScoreThrower": "Car/Bonnet"}],
      "children": [{"name": "Bonnet", "components": [{"type": "ScoreThrower", "scoreID": "Bonnet", "onlyFirst": false}]}]})");
    Car car{};
    car.root = Build(description);
    car.root->transform().set_position({at.x, at.y, 0});
    car.model = car.root->GetComponent<ProtoCarModel>();
    car.observer = car.root->GetComponent<ProtoCarObserver>();
    car.reactor = car.root->GetComponent<Reactor>();
    car.visible = car.root->GetComponent<VisibleObserver>();
    car.animator = car.root->GetComponent<engine::Animator>();
    return car;
}

// Calls the two contact handlers directly. The body asks whether the reactor is busy, the bonnet
// does not, and both are ignored while the car is off screen.
TEST_F(ObstacleTest, AVehiclesBonnetCountsDuringAHitItsBodyOnlyWhenIdle) {
    std::vector<PeltoCharacter*> chain = StandingChain(2);
    Car car = MakeCar({5, 0});
    harness.Step(1);
    // The handlers are called without a physics contact, so an empty collision stands for it.
    engine::Collision none;
    car.observer->Event_OnBody(none, chain[0]);
    EXPECT_TRUE(car.reactor->IsProcessing());
    car.observer->Event_OnBody(none, chain[1]);
    EXPECT_EQ(scores->Count("Body"), 1) << "the body waits for the reactor";
    car.observer->Event_OnBonnet(none, chain[1]);
    car.observer->Event_OnBonnet(none, chain[1]);
    EXPECT_EQ(scores->Count("Bonnet"), 2);
    // One contact on the body and two on the bonnet were accepted. The body's second one, which
    // came during the hit, left neither a sound nor an event.
    EXPECT_EQ(sounds->Count("Car Impact"), 3);
    EXPECT_EQ(obstacleHits, 3);
    EXPECT_TRUE(car.animator->GetBool("FirstHit"));

    // Off screen nothing counts.
    car.root->transform().set_position({500, 0, 0});
    // The 120 steps do two things: the car's visibility catches up with its new place, and the hit
    // still running comes to its end. The body's contact is then refused because the car is out of
    // view and not because the reactor is busy.
    harness.Step(120);
    car.observer->Event_OnBody(none, chain[0]);
    car.observer->Event_OnBonnet(none, chain[0]);
    // Still the one body score and two bonnet scores from before.
    EXPECT_EQ(scores->added.size(), 3u);
}

TEST_F(ObstacleTest, EntrySoundsHaveOneThrottlePerFamilyThatOutlivesItsStarter) {
    struct Row {
        float apart;
        bool destroyFirst;
        int horns;
    };
    // Two cars come into view one after the other. 0.3 s apart the second stays silent, 0.6 s
    // apart it sounds again, so the throttle ends somewhere between. The third row destroys the
    // first car meanwhile: the throttle belongs to the whole family and must not end with the car
    // that started it.
    const Row rows[] = {{0.3f, false, 1}, {0.6f, false, 2}, {0.3f, true, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.apart << " s apart" << (row.destroyFirst ? ", first gone" : ""));
        harness.Step(60);  // any earlier throttle has run out
        sounds->played.clear();
        Car first = MakeCar({0, 0});
        Car second = MakeCar({3, 0});
        harness.Step(1);
        first.visible->OnBecameVisible();
        if (row.destroyFirst) engine::Destroy(first.root);
        // Turns seconds into frames, 0.3 s to 18 and 0.6 s to 36. Rounding is needed because these
        // fractions are not exact as floats, and cutting off could lose a frame.
        harness.Step(static_cast<int>(std::lround(row.apart * 60)));
        second.visible->OnBecameVisible();
        EXPECT_EQ(sounds->Count("Car Horn"), row.horns);
        engine::Destroy(second.root);
        // In the row that destroys the first car early its pointer is no longer valid here, hence
        // the condition.
        if (!row.destroyFirst) engine::Destroy(first.root);
    }
}

// The first hit is remembered in a bool and later ones fire a trigger. The state is read from
// layer 1, where "Shaken" shows that the trigger arrived.
TEST_F(ObstacleTest, TheVehicleAnimatorSetsItsBoolOnceThenFiresItsTrigger) {
    Car car = MakeCar({5, 0});
    harness.Step(1);
    auto* anim = car.root->GetComponent<ProtoCarAnimator>();
    anim->Hit();
    EXPECT_TRUE(car.animator->GetBool("FirstHit"));
    EXPECT_EQ(anim->calledNum(), 1);
    // The animator changes state only when a frame runs, so the test steps before reading it; the
    // bool above can be read at once.
    harness.Step(1);
    EXPECT_TRUE(car.animator->GetCurrentStateInfo(1).IsName("Calm")) << "the first hit fires no trigger";
    anim->Hit();
    harness.Step(1);
    EXPECT_TRUE(car.animator->GetCurrentStateInfo(1).IsName("Shaken"));
    EXPECT_EQ(anim->calledNum(), 1) << "only the first call counts";
}

// Both ranges have equal ends, so the drawn values are known: an angle of 12 degrees and a wait of
// 1 s.
TEST_F(ObstacleTest, AParkedCarGoesAfterItsDrawnWaitAndLeavesOnItsExitEvent) {
    engine::SceneObject* o = Build(nlohmann::json::parse(R"({"name": "Parked", "components": [
        {"type": "Animator", "_controller": "stage/animation/Obstacle"},
        {"type": "CarObstacle", "angleRange": {"min": 12, "max": 12}, "goingTimeRange": {"min": 1, "max": 1}}]})"));
    auto* animator = o->GetComponent<engine::Animator>();
    auto* car = o->GetComponent<CarObstacle>();
    // No frame has run yet, so the angle must already be set while the object is created.
    EXPECT_FLOAT_EQ(o->transform().rotation(), 12);
    // 58 steps are 0.97 s and the 4 after them make 1.03 s, so the two checks stand closely around
    // the wait of 1 s.
    harness.Step(58);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Parked"));
    harness.Step(4);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("Going")) << "\"Go\" 1 s after the first frame";
    // Taken before the exit event, because `o` no longer points to an object once the frame has
    // ended and only the reference can tell that it is gone.
    engine::Ref<engine::SceneObject> gone(o);
    car->HandleExitEvent();
    harness.Step(1);
    EXPECT_FALSE(gone);
}

TEST_F(ObstacleTest, ObstacleEventsConsumeTheirConditionAndSkipEmptyTexts) {
    struct Row {
        HashCondition::ConditionType type;
        std::vector<int> hashes;
        int plays;
    };
    // The same three hashes go through each kind of condition. The first kind lets only the first
    // call pass, the second lets 1 and 2 pass but not the repeated 1, and the third lets all three
    // pass.
    const Row rows[] = {
        {HashCondition::ConditionType::OnlyFirst, {1, 2, 1}, 1},
        {HashCondition::ConditionType::EachFirst, {1, 2, 1}, 2},
        {HashCondition::ConditionType::EveryTimes, {1, 2, 1}, 3},
    };
    engine::Animator* animator = engine::SceneObject::Create("A")->AddComponent<engine::Animator>();
    for (const Row& row : rows) {
        sounds->played.clear();
        scores->added.clear();
        // The condition remembers what it has let through, so each row needs a new event; a shared
        // one would refuse hashes seen in the row before.
        ObstacleEvent e;
        e.condition.set_condition(row.type);
        e.seKey = "Bump";
        e.scoreID = "Sign";
        for (int h : row.hashes) e.CheckAndPlay(h, animator);
        EXPECT_EQ(sounds->Count("Bump"), row.plays);
        EXPECT_EQ(scores->added.size(), static_cast<size_t>(row.plays));
    }
    ObstacleEvent empty;  // only first: the empty one still uses it up
    // There is nothing to play or score yet, but the condition is asked first and counts this call
    // as the one it allows. The key set afterwards therefore stays silent, although the hash is a
    // different one.
    empty.CheckAndPlay(1, animator);
    empty.seKey = "Late";
    empty.CheckAndPlay(2, animator);
    EXPECT_EQ(sounds->Count("Late"), 0);
}

// Each row installs its own debug settings and places a figure, triggers it first off screen and
// then on screen, and looks at which character has taken its place.
TEST_F(ObstacleTest, AFigureTurnsIntoItsRagdollOnceOnScreenAndOnlyWhenOneIsMade) {
    struct Row {
        const char* debug;  // the debug settings, or null for none
        const char* figureTemplate;
        bool converts;
        const char* made;
    };
    // The ragdoll from the debug settings is used only when the new control system is switched on
    // and a ragdoll is named. If either is missing the figure falls back to its own template: the
    // second row names no ragdoll, and the fourth names one with the system off.
    const Row rows[] = {
        {nullptr, "chain/templates/Stick", true, "Stick"},
        {R"({"_useNewControlSystem": true})", "chain/templates/Stick", true, "Stick"},
        {R"({"_useNewControlSystem": true, "_ragdollObject": "chain/templates/Hatted"})",
         "chain/templates/Stick", true, "Hatted"},
        {R"({"_useNewControlSystem": false, "_ragdollObject": "chain/templates/Hatted"})",
         "chain/templates/Stick", true, "Stick"},
        {nullptr, "", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.debug ? row.debug : "no debug settings");
        auto settings = std::make_shared<MVGameSettings>();
        engine::ReadContext context("test");
        nlohmann::json fields = nlohmann::json::object();
        if (row.debug) fields["_debugSettings"] = nlohmann::json::parse(row.debug);
        settings->Read(fields, context);
        // The main settings are shared by the whole program, so the test clears them again at its
        // end; a later test would otherwise inherit the last row's choice.
        MVGameSettings::set_main(settings);

        engine::SceneObject* o = engine::SceneObject::Create("Figure");
        o->transform().set_position({500, 0, 0});
        auto* figure = o->AddComponent<AnimationCharacter>();
        engine::Ref<engine::SceneObject> figureObject(o);
        if (*row.figureTemplate)
            figure->peltoCharacter = engine::Assets::Get<engine::Template>(row.figureTemplate);
        harness.Step(1);
        // A trigger out of view must not use up the figure's one conversion, or the second trigger
        // below would do nothing.
        figure->OnDetectTrigger(nullptr);
        EXPECT_FALSE(figure->alreadyConverted()) << "off screen";
        o->transform().set_position({2, 3, 0});
        figure->OnDetectTrigger(nullptr);
        EXPECT_EQ(figure->alreadyConverted(), row.converts);
        harness.Step(1);
        engine::SceneObject* made = nullptr;
        // Compares only the beginning of the name, so an instance whose name carries an addition
        // still matches its template.
        for (PeltoCharacter* c : engine::FindObjectsOfType<PeltoCharacter>())
            if (c->sceneObject()->name().rfind(row.made, 0) == 0) made = c->sceneObject();
        if (row.converts) {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->transform().parent(), nullptr);
            EXPECT_EQ(made->transform().position(), engine::Vector3(2, 3, 0));
            // Removed at once, since the next row searches the whole scene and could take this
            // character for its own.
            engine::DestroyImmediate(made);
        }
        EXPECT_EQ(!figureObject, row.converts) << "the figure goes only when replaced";
        // A figure that was replaced is already destroyed, so `o` may be used only while the
        // reference still holds.
        if (figureObject) engine::DestroyImmediate(o);
    }
    MVGameSettings::set_main(nullptr);
}

TEST_F(ObstacleTest, FiguresCountAboveOrAsideAndFloatingObstaclesOnlyAbove) {
    std::vector<PeltoCharacter*> chain = StandingChain(1);
    struct Row {
        Vector2 at;
        bool figureCounts;
        bool floatingCounts;
    };
    // The chain's only character stands near the origin. 16 above it is far enough for both kinds
    // and 14 is not, so the vertical limit lies between. 21 to the side counts for the figure but
    // not for the floating obstacle, which looks at height alone.
    const Row rows[] = {{{0, 16}, true, true}, {{21, 0}, true, false}, {{0, 14}, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.at.x << ", " << row.at.y);
        // The limit of 100 lies far above the 3 counts expected, so the counter does not reach its
        // end while the test still reads it.
        engine::SceneObject* f = Build(
            {{"name", "Figure"},
             {"position", {row.at.x, row.at.y}},
             {"components",
              {{{"type", "DestroyCounter"}, {"counterLimit", 100}}, {{"type", "AnimationCharacter"}}}}});
        auto* fc = f->GetComponent<DestroyCounter>();
        engine::SceneObject* b = Build({{"name", "Floating"},
                                        {"position", {row.at.x, row.at.y}},
                                        {"components",
                                         {{{"type", "DestroyCounter"}, {"counterLimit", 100}},
                                          {{"type", "ObstacleObject"}, {"counter", "Floating"}}}}});
        auto* bc = b->GetComponent<DestroyCounter>();
        // 61 steps are just over 1 s, which holds three counts: one at the start, one after 0.5 s
        // and one after 1 s.
        harness.Step(61);
        EXPECT_EQ(fc->Counter(), row.figureCounts ? 3 : 0) << "at once, then every 0.5 s";
        EXPECT_EQ(bc->Counter(), row.floatingCounts ? 3 : 0);
        engine::DestroyImmediate(f);
        engine::DestroyImmediate(b);
    }
    // Straight below the head the tie goes to the positive side.
    engine::SceneObject* b = engine::SceneObject::Create("Floating");
    // Takes the head's own x, so the sideways distance is exactly zero and neither side is nearer.
    b->transform().set_position({chain[0]->transform().position().x, -5, 0});
    auto* floating = b->AddComponent<ObstacleObject>();
    harness.Step(1);
    EXPECT_FLOAT_EQ(floating->xv(), 0.5f);
}

}  // namespace
}  // namespace morvella::chain_test

namespace morvella::chain_test {
namespace {

// A creature of three damage levels and a last part that breaks at the collapse; its cargo is
// two characters from the test table at `locate`.
class NessieTest : public ObstacleTest {
protected:
    // Builds a creature named "Lake", whose references all start with that name. `locate` counts
    // damage levels from zero: with 1 the cargo appears at the second contact. Without a level
    // core there is no table to take cargo from. The returned creature has had one frame to start
    // and holds its parts.
    Levels::Nessie* MakeCreature(int locate, bool withCore = true) {
        if (withCore) {
            engine::SceneObject* core = engine::SceneObject::Create("LevelCore");
            auto* provider = core->AddComponent<DefaultLevelAssetsProvider>();
            provider->repTable = engine::Assets::Get<ReplacementSettingsTable>("stage/settings/levels/Cargo");
            core->AddComponent<DefaultLevelCore>()->settingsProvider = provider;
        }
        // The number of parts added so far sets the next one's place, which puts them at x 0, 2, 4
        // and 6.
        nlohmann::json parts = nlohmann::json::array();
        for (const char* name : {"P0", "P1", "P2", "Last"})
            parts.push_back({{"name", name},
                             {"position", {parts.size() * 2.0, 0}},
                             {"components",
                              {{{"type", "Rigidbody"}, {"_gravityScale", 0}},
                               {{"type", "BoxCollider"}},
                               {{"type", "BreakablePart"},
                                {"_rb2d", std::string("Lake/") + name},
                                {"_colliders", {std::string("Lake/") + name}},
                                {"_forceAngle", 90},
                                {"_forceScale", 5},
                                {"_forceMode", 1}}}}});
        nlohmann::json children = parts;
        children.push_back(
            {{"name", "Head"}, {"components", {{{"type", "PeltoCharacterCollisionDetector"}}}}});
        children.push_back(
            {{"name", "Tail"}, {"components", {{{"type", "PeltoCharacterCollisionDetector"}}}}});
        children.push_back(
            {{"name", "Body"},
             {"components", {{{"type", "ObjectTouchDetector"}}, {{"type", "VisibleObserver"}}}}});
        // The cargo is held here, 5 units above the point that the release pushes away from, so
        // figures let go must fly upward.
        children.push_back({{"name", "Back"},
                            {"position", {0, 5}},
                            {"components", {{{"type", "Rigidbody"}, {"_bodyType", 1}}}}});
        children.push_back({{"name", "Point"}, {"position", {0, 0}}});
        nlohmann::json nessie = {
            {"type", "Nessie"},
            {"_collisionDetectors", {"Lake/Head"}},
            {"_negativeCollisionDetectors", {"Lake/Tail"}},
            {"_bodyTouchDetector", "Lake/Body"},
            {"_bodyVisibleObserver", "Lake/Body"},
            {"_damageLevels", {{{"parts", {"Lake/P0"}}}, {{"parts", {"Lake/P1"}}}, {{"parts", {"Lake/P2"}}}}},
            {"_brokenPartsOnCollapse", {{"parts", {"Lake/Last"}}}},
            {"_damageLevelToLocate", locate},
            {"_cargoObjects", {{{"type", 0}, {"num", 2}}}},
            {"_connectorBody", "Lake/Back"},
            {"_disconnectionForcePoint", "Lake/Point"},
            {"_disconnectionForceScale", 10},
            {"_disconnectionForceMode", 1},
            {"_animator", "Lake"},
            {"_roarSeKey", "Roar"},
            {"_impactSeKey", "Impact"},
            {"_painSeKey", "Pain"},
            {"_brokenScoreKey", "Broken"},
            {"_negativeImpactScoreKey", "Ouch"},
            {"_leftMessage", "Leave"}};
        engine::SceneObject* root = Build(
            {{"name", "Lake"},
             {"components", {{{"type", "Animator"}, {"_controller", "stage/animation/Obstacle"}}, nessie}},
             {"children", children}});
        harness.Step(1);
        return root->GetComponent<Levels::Nessie>();
    }
    // A broken part leaves the creature's hierarchy, so when it is not found there the whole scene
    // is searched by name. The first match is taken, which is why a test must not keep two
    // creatures at once. Returns null if there is no such part.
    engine::Rigidbody* Part(Levels::Nessie* n, const char* name) {
        engine::Transform* t = n->transform().Find(name);
        if (!t) {
            for (auto* body : engine::FindObjectsOfType<engine::Rigidbody>())
                if (body->sceneObject()->name() == name) return body;
            return nullptr;
        }
        return t->sceneObject()->GetComponent<engine::Rigidbody>();
    }
    // Both conditions are needed: a loose part is moved by physics again. The body must not be
    // null.
    static bool Held(engine::Rigidbody* b) {
        return b->bodyType() == engine::RigidbodyType::Kinematic && !b->simulated();
    }
    // Stands for one contact at the head, without physics and without a character.
    void Damage(Levels::Nessie* n) { n->Event_OnDamage(engine::Collision{}, nullptr); }
};

// Takes the creature through its whole course: a part at each of three contacts, cargo at the
// second, its release at the third, and the last part after a delay.
TEST_F(NessieTest, ThreeContactsBreakThreeLevelsTheLastCollapsesInRealTime) {
    Levels::Nessie* n = MakeCreature(1);
    for (const char* name : {"P0", "P1", "P2", "Last"}) EXPECT_TRUE(Held(Part(n, name))) << name;
    Damage(n);
    EXPECT_FALSE(Held(Part(n, "P0")));
    EXPECT_EQ(Part(n, "P0")->transform().parent(), nullptr) << "loose, where it was";
    // As a trigger the loose part no longer collides, so it can fly off without pushing the
    // creature or the characters.
    EXPECT_TRUE(Part(n, "P0")->sceneObject()->GetComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_TRUE(n->cargoJoints().empty());
    Damage(n);
    ASSERT_EQ(n->cargoJoints().size(), 2u) << "cargo at level 1";
    for (const auto& j : n->cargoJoints()) {
        ASSERT_TRUE(j);
        // The anchor is fixed at the figure's own origin. Were it worked out automatically, the
        // figure would be held at whatever distance it had when it was joined.
        EXPECT_FALSE(j->autoConfigureConnectedAnchor());
        EXPECT_EQ(j->connectedAnchor(), Vector2(0, 0));
        ASSERT_NE(j->connectedBody(), nullptr);
    }
    // Kept now, because the third contact destroys the joint while the figure lives on and its
    // velocity is still to be checked.
    engine::Rigidbody* cargo = n->cargoJoints()[0]->connectedBody();
    harness.Step(10);
    EXPECT_NEAR(cargo->position().y, 5, 0.05f) << "held at the connector";

    // Slowed down so that the two clocks can be told apart: a delay counted in game time would
    // last ten times as long.
    engine::Time::set_timeScale(0.1f);
    Damage(n);
    EXPECT_EQ(n->damageLevel(), 3);
    EXPECT_EQ(scores->Count("Broken"), 1);
    for (const auto& j : n->cargoJoints()) EXPECT_FALSE(j) << "released";
    EXPECT_GT(cargo->velocity().y, 0) << "pushed away from the force point, and not held back";
    // All levels are used up. The contact still sounds, making four impacts for four contacts, but
    // it neither scores again nor starts another collapse.
    Damage(n);
    EXPECT_EQ(scores->Count("Broken"), 1) << "a fourth contact only sounds";
    EXPECT_EQ(sounds->Count("Impact"), 4);
    harness.Step(290, 1.0 / 60);  // 4.8 s of real time, 0.48 s of game time
    EXPECT_TRUE(Held(Part(n, "Last")));
    // Makes 310 steps, or 5.17 s of real time, just past the delay of 5 s. In game time hardly
    // more than half a second has gone by.
    harness.Step(20, 1.0 / 60);
    EXPECT_FALSE(Held(Part(n, "Last"))) << "5 s of real time at a time scale of 0.1";
    EXPECT_FALSE(n->sceneObject()->GetComponent<engine::Animator>()->enabled());
    // The time scale is shared by the whole program and would slow down the tests that follow.
    engine::Time::set_timeScale(1);
}

TEST_F(NessieTest, CargoAtTheLastLevelComesAndGoesInOneStepAndNeedsALevelCore) {
    Levels::Nessie* n = MakeCreature(2);
    // With `locate` at 2 the third contact has two jobs: it joins the cargo and, being the last,
    // releases it again.
    for (int i = 0; i < 3; ++i) Damage(n);
    ASSERT_EQ(n->cargoJoints().size(), 2u);
    // The two entries show that the joints were made, and their being false shows that they are
    // gone. The figures themselves stay in the scene, as the count below confirms.
    for (const auto& j : n->cargoJoints()) EXPECT_FALSE(j);
    EXPECT_EQ(engine::FindObjectsOfType<PeltoCharacter>().size(), 2u);
    // The second half asks for a scene with no characters and no level core, so everything from
    // the first half goes at once. Leftover figures would spoil the count, and a leftover core
    // would supply cargo after all.
    engine::DestroyImmediate(n->sceneObject());
    for (auto* c : engine::FindObjectsOfType<PeltoCharacter>()) engine::DestroyImmediate(c->sceneObject());
    for (auto* core : engine::FindObjectsOfType<DefaultLevelCore>())
        engine::DestroyImmediate(core->sceneObject());
    harness.Step(1);

    // With `locate` at 0 the very first contact would bring cargo. The missing core must only
    // leave it out: the damage still counts.
    Levels::Nessie* alone = MakeCreature(0, false);
    Damage(alone);
    EXPECT_TRUE(engine::FindObjectsOfType<PeltoCharacter>().empty()) << "no level core, no cargo";
    EXPECT_EQ(alone->damageLevel(), 1);
}

// Calls the handlers of the body and the tail directly. Of these neither a tap, nor coming into
// view, nor a contact at the tail may raise the damage level.
TEST_F(NessieTest, ATapHurtsComingIntoViewRoarsAndTheTailCosts) {
    Levels::Nessie* n = MakeCreature(1);
    engine::SceneObject* body = n->transform().Find("Body")->sceneObject();
    body->GetComponent<ObjectTouchDetector>()->OnTouched();
    body->GetComponent<VisibleObserver>()->OnBecameVisible();
    body->GetComponent<VisibleObserver>()->OnBecameVisible();
    n->Event_OnNegative(engine::Collision{}, nullptr);
    EXPECT_EQ(sounds->Count("Pain"), 1);
    EXPECT_EQ(sounds->Count("Roar"), 2) << "each time it comes into view";
    EXPECT_EQ(scores->Count("Ouch"), 1);
    EXPECT_EQ(n->damageLevel(), 0);
    n->ProcessMessage("Other");
    n->ProcessMessage("Leave");
}

}  // namespace
}  // namespace morvella::chain_test

namespace morvella::chain_test {
namespace {

TEST_F(ObstacleTest, APressReachesTheTouchListenerOfOneColliderOfItsLayerNearby) {
    engine::SceneObject* system = engine::SceneObject::Create("Touch");
    auto* touch = system->AddComponent<ObjectTouchSystem>();
    // The layer setting is a bit mask: bit 10 alone is set, so a collider on layer 10 is found and
    // one on layer 8 is not.
    Set(touch, {{"_layer", 1u << 10}, {"_detectionRadius", 0.5}});
    int heard = 0;
    // Makes a touchable box whose listener adds to the shared count. The listener is bound to its
    // own detector, so it ends together with the object.
    auto make = [&](const char* name, Vector2 at, int layer) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->set_layer(layer);
        o->transform().set_position({at.x, at.y, 0});
        o->AddComponent<engine::BoxCollider>();
        o->AddComponent<ObjectTouchDetector>()
            ->touch()
            .Subscribe([&](engine::Unit) { ++heard; })
            .AddTo(o->GetComponent<ObjectTouchDetector>());
        return o;
    };
    make("Sign", {0, 0}, 10);
    make("Other layer", {8, 0}, 8);
    // The boxes have just been created; a frame lets them take their places before the first press
    // looks for them.
    harness.Step(1);
    auto screen = [&](Vector2 world) {
        const engine::Vector3 p = camera->WorldToScreenPoint({world.x, world.y, 0});
        return Vector2{p.x, p.y};
    };
    // 0.9 is farther than the radius of 0.5 from the sign's centre, so the press is heard only
    // because the distance is measured to the box and not to its middle.
    touch->Press(screen({0.9f, 0}));
    EXPECT_EQ(heard, 1) << "within the radius of the box";
    // This press lands right on the second box, so nothing but the layer can be the reason for the
    // silence. The next one is 5 units from the sign, far outside the radius.
    touch->Press(screen({8, 0}));
    touch->Press(screen({0, 5}));
    EXPECT_EQ(heard, 1) << "another layer, or nothing near";
}

}  // namespace
}  // namespace morvella::chain_test

namespace morvella::chain_test {
namespace {

// A touch detaches the sign, switches off its collider, and pushes and spins it once. Gravity is
// off for this body, so its velocity comes from the push alone.
TEST_F(ObstacleTest, ATouchedSignComesLooseOnceWithItsPushSpinAndSound) {
    engine::SceneObject* post = engine::SceneObject::Create("Post");
    post->transform().set_position({3, 2, 0});
    engine::SceneObject* sign =
        Build(nlohmann::json::parse(R"({"name": "Sign", "rotation": 90, "components": [
        {"type": "Rigidbody", "_gravityScale": 0, "_mass": 2},
        {"type": "BoxCollider"},
        {"type": "ObjectTouchDetector"},
        {"type": "PhysicsBody", "_bodies": ["Sign"], "_colliders": ["Sign"]},
        {"type": "TouchFeedback", "_physicsBody": "Sign", "_detectors": ["Sign"], "_forceScale": 3, "_forceMode": 1,
         "_addTorque": true, "_torqueRange": {"min": 50, "max": 50}, "_torqueMode": 1,
         "_canPlayTouchSound": true, "_touchSoundKey": "Rattle"}]})"));
    // Without keeping the world position the sign moves along with the post, so its local and
    // world places differ. Only then can the test show that coming loose keeps the place in the
    // world.
    sign->transform().SetParent(&post->transform(), false);
    harness.Step(1);
    const engine::Vector3 placed = sign->transform().position();
    auto* detector = sign->GetComponent<ObjectTouchDetector>();
    detector->OnTouched();
    auto* body = sign->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(sign->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_EQ(sign->transform().parent(), nullptr);
    EXPECT_EQ(sign->transform().position(), placed) << "it stays where it was in the world";
    // Right is up at 90 degrees; force 3 x mass 2 as an impulse on mass 2.
    EXPECT_NEAR(body->velocity().x, 0, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 3, 1e-4f);
    // The torque range has equal ends at 50, so the direction of the spin is not left to chance.
    EXPECT_GT(body->angularVelocity(), 0);
    EXPECT_EQ(sounds->played, (std::vector<std::string>{"Rattle"}));
    // A second push would double the upward speed from 3 to 6, so the unchanged 3 below shows that
    // the whole reaction is skipped and not just the sound.
    detector->OnTouched();
    EXPECT_EQ(sounds->played.size(), 1u) << "once in its life";
    EXPECT_NEAR(body->velocity().y, 3, 1e-4f);
}

}  // namespace
}  // namespace morvella::chain_test
