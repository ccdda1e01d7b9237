// Level pick-ups over a small chain: falling items (touch, tap, off screen, the run's flag),
// coins, the plain hoop with its accelerator, and the hula hoop's passes, hits and knock-off.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/BaseSEPlayer.h"
#include "chain/ChainTestKit.h"
#include "chain/MVControllerBase.h"
#include "core/flags/FlagSystem.h"
#include "core/flags/TimerFlag.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/MainSceneMaster.h"
#include "stage/objects/CollectionItemStore.h"
#include "stage/objects/FallingItem.h"
#include "stage/objects/Hoops.h"
#include "stage/objects/HuraHoops.h"
#include "stage/scoring/BaseScoreThrower.h"
#include "stage/scoring/HoopComboScore.h"

namespace morvella::chain_test {
namespace {

using Levels::HuraHoops::HuraHoopModel;
using Levels::HuraHoops::HuraHoopObserver;

// Each of the three overloads passes its key to Note, so a sound counts the same whether it was
// asked for plainly, at a transform or at a position. The null return means no audio source exists
// behind a played key. SetUp adds this class by type; the doubles below are named in JSON
// templates and so are registered.
class PickupSounds : public BaseSEPlayer {
public:
    engine::AudioSource* PlayCommonSE(const std::string& key) override { return Note(key); }
    engine::AudioSource* PlayCommonSE(const std::string& key, engine::Transform*) override {
        return Note(key);
    }
    engine::AudioSource* PlayCommonSE(const std::string& key, engine::Vector3) override { return Note(key); }
    int Count(const std::string& key) const {
        return static_cast<int>(std::count(played.begin(), played.end(), key));
    }
    std::vector<std::string> played;

private:
    engine::AudioSource* Note(const std::string& key) {
        played.push_back(key);
        return nullptr;
    }
};

// Sits on the hoop's own object as its throughScoreThrower, so each new hoop starts again with
// zero throws.
class CountingThrower : public BaseScoreThrower {
public:
    void Throw() override { ++throws; }
    int throws = 0;
};
MV_REGISTER_COMPONENT(CountingThrower);

// Keeps the transform given with each pass, so a test can check which character the combo was
// credited to as well as how often. The pointers are not owned and are only compared.
class CountingCombo : public HoopComboScore {
public:
    void Increment(engine::Transform* effectTransform) override { passes.push_back(effectTransform); }
    std::vector<engine::Transform*> passes;
};
MV_REGISTER_COMPONENT(CountingCombo);

// Stands in for the player controller of MainSceneMaster. Tests flip the boost field directly, and
// the empty movement methods keep input from moving the chain.
class BoostSwitch : public MVControllerBase {
public:
    bool isBoost() const override { return boost; }
    void MoveRight() override {}
    void MoveRightPowerfully() override {}
    void MoveLeft() override {}
    void MoveLeftPowerfully() override {}
    void ThrustLeft() override {}
    void ThrustRight() override {}
    void ThrustDown() override {}
    bool boost = false;
};
MV_REGISTER_COMPONENT(BoostSwitch);

// Component types in the JSON are looked up by their registered names, so a test double used here
// needs its MV_REGISTER_COMPONENT line.
engine::SceneObject* Build(const nlohmann::json& description) {
    return engine::Instantiate(std::make_shared<engine::Template>(description));
}

// References inside the template are written as paths from the hoop's name: "Hoop1" gives
// "Hoop1/Rim" for hits and "Hoop1/Opening" for passes. Two live hoops with one name would share
// those paths, so callers must give each hoop its own.
nlohmann::json HuraHoop(const std::string& name, bool canDisconnect) {
    return {{"name", name},
            {"components",
             {{{"type", "HuraHoopObserver"},
               {"hitDetectors", {name + "/Rim"}},
               {"throughDetectors", {name + "/Opening"}}},
              {{"type", "HuraHoopSoundPlayer"}},
              {{"type", "HuraHoopAnimator"}},
              {{"type", "HuraHoopController"}, {"animator", name}, {"observer", name}, {"soundPlayer", name}},
              {{"type", "CountingThrower"}},
              {{"type", "HuraHoopModel"},
               {"controller", name},
               {"throughScoreThrower", name},
               {"_canDisconnectCharacterOnFlick", canDisconnect}}}},
            {"children",
             {{{"name", "Rim"}, {"components", {{{"type", "PeltoCharacterCollisionDetector"}}}}},
              {{"name", "Opening"}, {"components", {{{"type", "PeltoCharacterTriggerDetector"}}}}}}}};
}

class PickupTest : public ChainTest {
protected:
    // The base fixture is set up first, then the sound recorder and the stage. The stage's master
    // refers to the controller and the combo on its own object, which is why the test can steer
    // and read the same instances the hoops work with.
    void SetUp() override {
        ChainTest::SetUp();
        sounds = engine::SceneObject::Create("Sounds")->AddComponent<PickupSounds>();
        engine::SceneObject* stage = Build({{"name", "Stage"},
                                            {"components",
                                             {{{"type", "BoostSwitch"}},
                                              {{"type", "CountingCombo"}},
                                              {{"type", "MainSceneMaster"},
                                               {"_playerController", "Stage"},
                                               {"_hoopComboScore", "Stage"}}}}});
        boost = stage->GetComponent<BoostSwitch>();
        combo = stage->GetComponent<CountingCombo>();
        // The returned ids are kept because TearDown needs them to take out exactly these two
        // listeners.
        hoopPasses = MVRuntimeEvents::OnCharacterGoThroughHoop().AddListener([this] { ++passEvents; });
        items = MVRuntimeEvents::OnGetItem().AddListener([this](FallingItem*) { ++itemEvents; });
    }
    // Both lambdas capture this fixture, while the events are reached through static functions. A
    // listener left registered could write to a fixture that has already been destroyed.
    void TearDown() override {
        MVRuntimeEvents::OnCharacterGoThroughHoop().RemoveListener(hoopPasses);
        MVRuntimeEvents::OnGetItem().RemoveListener(items);
    }

    // The counter is raised before use, so the hoops of one test are named Hoop1, Hoop2 and so on.
    // One step runs before the model is handed out, so its components have had a frame before a
    // test raises events on them.
    HuraHoopModel* MakeHuraHoop(engine::Vector2 at, bool canDisconnect = false) {
        auto desc = HuraHoop("Hoop" + std::to_string(++made), canDisconnect);
        desc["position"] = {at.x, at.y};
        engine::SceneObject* o = Build(desc);
        harness.Step(1);
        return o->GetComponent<HuraHoopModel>();
    }
    // Raises the opening's enter event by hand, with no object and only the character. No physical
    // overlap is needed, so where the character stands does not matter to the detector.
    static void Pass(HuraHoopModel* hoop, PeltoCharacter* c) {
        hoop->transform()
            .Find("Opening")
            ->sceneObject()
            ->GetComponent<PeltoCharacterTriggerDetector>()
            ->OnEnter()
            .Invoke(nullptr, c);
    }
    // Like Pass, but through the rim's collision event with a blank collision, so nothing here
    // depends on contact data.
    static void Hit(HuraHoopModel* hoop, PeltoCharacter* c) {
        const engine::Collision touch;
        hoop->transform()
            .Find("Rim")
            ->sceneObject()
            ->GetComponent<PeltoCharacterCollisionDetector>()
            ->OnEnter()
            .Invoke(touch, c);
    }
    // Asks the manager about each spawned character at the time of the call, so free ones add
    // nothing and a knocked-off one lowers the result.
    int Joined() const {
        int n = 0;
        for (PeltoCharacter* c : spawned) n += manager->IsConnected(c) ? 1 : 0;
        return n;
    }

    PickupSounds* sounds = nullptr;
    BoostSwitch* boost = nullptr;
    CountingCombo* combo = nullptr;
    int passEvents = 0;
    int itemEvents = 0;
    int made = 0;
    engine::EngineEvent<>::ListenerId hoopPasses{};
    engine::EngineEvent<FallingItem*>::ListenerId items{};
};

TEST_F(PickupTest, HuraHoopPassesThrowWithoutBoostAndBuildTheComboWhileBoosting) {
    std::vector<PeltoCharacter*> chain = StandingChain(2);
    // The chain is shared by both rounds, but each round builds its own hoop. The combo list and
    // the pass count belong to the fixture and must be cleared by hand, while the thrower is new
    // with the hoop.
    for (bool boosting : {false, true}) {
        SCOPED_TRACE(boosting ? "boosting" : "plain");
        boost->boost = boosting;
        combo->passes.clear();
        passEvents = 0;
        HuraHoopModel* hoop = MakeHuraHoop({0, 5});
        auto* thrower = hoop->sceneObject()->GetComponent<CountingThrower>();
        Pass(hoop, chain[0]);
        Pass(hoop, chain[1]);
        Pass(hoop, chain[1]);  // no per-character guard
        EXPECT_EQ(passEvents, 3);
        EXPECT_EQ(thrower->throws, boosting ? 0 : 3);
        EXPECT_EQ(combo->passes.size(), boosting ? 3u : 0u);
        if (boosting) {
            // The combo gets the transform of the character that passed, not that of the hoop.
            EXPECT_EQ(combo->passes[0], &chain[0]->transform());
        }
        EXPECT_EQ(hoop->sceneObject()->GetComponent<Levels::HuraHoops::HuraHoopAnimator>() != nullptr, true);
    }
    // Sounds are not cleared between rounds: three plain passes and three boosted ones make 6.
    EXPECT_EQ(sounds->Count("Hoop Through"), 6);
}

TEST_F(PickupTest, AHitEndsTheHuraHoopsPassesAndOffScreenItHearsNothing) {
    std::vector<PeltoCharacter*> chain = StandingChain(2);
    HuraHoopModel* hoop = MakeHuraHoop({0, 5});
    // The first hit marks the hoop, so the second one, though from another character, adds no
    // further break sound, and the pass after it raises no event.
    Hit(hoop, chain[1]);
    Hit(hoop, chain[0]);
    Pass(hoop, chain[0]);
    EXPECT_TRUE(hoop->hasHit());
    EXPECT_EQ(sounds->Count("Hoop Break"), 1);
    EXPECT_EQ(passEvents, 0);
    EXPECT_EQ(Joined(), 2) << "a plain hoop knocks nothing off";

    // At x = 200 the hoop is outside the camera's view, and neither the hit nor the pass takes
    // effect. The break count is still 1 from the first hoop.
    HuraHoopModel* away = MakeHuraHoop({200, 5});
    Hit(away, chain[0]);
    Pass(away, chain[0]);
    EXPECT_FALSE(away->hasHit());
    EXPECT_EQ(passEvents, 0);
    EXPECT_EQ(sounds->Count("Hoop Break"), 1);
}

TEST_F(PickupTest, AKnockOffHoopTakesTheHeadOnlyWhileBoostingAndOnlyForAJoinedHitter) {
    // The flag system maps the key CanDisconnect to a TimerFlag that starts out true, so the first
    // cases are not blocked by it.
    engine::SceneObject* flags =
        Build({{"name", "Flags"},
               {"components",
                {{{"type", "FlagSystem"},
                  {"_dict", {{"items", {{{"key", "CanDisconnect"}, {"object", "Flags/CanDisconnect"}}}}}}}}},
               {"children",
                {{{"name", "CanDisconnect"}, {"components", {{{"type", "TimerFlag"}, {"_value", true}}}}}}}});
    auto* flag = flags->transform().Find("CanDisconnect")->sceneObject()->GetComponent<TimerFlag>();
    std::vector<PeltoCharacter*> chain = StandingChain(3);
    PeltoCharacter* stranger = Spawn("Stick", {6, 0});
    harness.Step(1);

    // The number of joined characters expected after the case has run, not the number lost in it.
    struct Case {
        const char* name;
        bool boosting;
        PeltoCharacter* hitter;
        int joinedAfter;
    };
    // The order matters, because all cases share one chain and the totals carry over: 3, 3, 2, 2.
    // The third case removes one character and thereby lowers the flag; the fourth differs from it
    // only in its hitter, who is also joined, so the unchanged 2 is due to the flag.
    const Case cases[] = {{"not boosting", false, chain[1], 3},
                          {"a free character's hit", true, stranger, 3},
                          {"a joined character while boosting", true, chain[2], 2},
                          {"held by the flag", true, chain[1], 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boost->boost = c.boosting;
        // Each case needs an unhit hoop, since a hoop that has been hit ignores later hits.
        HuraHoopModel* hoop = MakeHuraHoop({0, 5}, true);
        Hit(hoop, c.hitter);
        EXPECT_TRUE(hoop->hasHit()) << "the failure plays for any character";
        EXPECT_EQ(Joined(), c.joinedAfter);
    }
    EXPECT_FALSE(flag->GetFlag()) << "knocking off is held for 1 s after a removal";
    // 70 steps outlast the 1 s hold. The item test below brackets the same span: something due
    // after 1 s is still there at 50 steps and gone by 65.
    harness.Step(70);
    EXPECT_TRUE(flag->GetFlag());
    // Boost is still on from the last case and the flag is up again, so the two calls differ only
    // in whether the character is joined.
    EXPECT_TRUE(HuraHoopModel::CheckCanDisconnect(chain[1]));
    EXPECT_FALSE(HuraHoopModel::CheckCanDisconnect(stranger));
    // Immediate destruction takes the flag system away without a step, so the next call already
    // finds none and answers false.
    engine::DestroyImmediate(flags);
    EXPECT_FALSE(HuraHoopModel::CheckCanDisconnect(chain[1])) << "no flag system";
}

TEST_F(PickupTest, KnockingOffNeedsTwoJoinedAndTheFinishEventRemovesTheHoop) {
    std::vector<PeltoCharacter*> chain = StandingChain(1);
    boost->boost = true;
    HuraHoopModel* hoop = MakeHuraHoop({0, 5}, true);
    // Taken while the object is alive, because a raw pointer could not be asked about its state
    // once the object is destroyed.
    engine::Ref<engine::SceneObject> o(hoop->sceneObject());
    Hit(hoop, chain[0]);
    EXPECT_TRUE(hoop->hasHit());
    EXPECT_EQ(Joined(), 1);
    // Raises by hand what the end of the animation would report, so the test need not play it. The
    // object is gone after the following step.
    o->GetComponent<HuraHoopObserver>()->HandleFinishAnimation();
    harness.Step(1);
    EXPECT_FALSE(engine::IsAlive(o));
}

// Plain hoops -----------------------------------------------------------------------------

TEST_F(PickupTest, APlainHoopCountsACharacterOnceDrivesItDownAndGoesAtASolidTouch) {
    std::vector<PeltoCharacter*> chain = StandingChain(2);
    // The accelerator sits on the same object as the hoop, and both detectors are children reached
    // by path, as in the hula hoop template.
    engine::SceneObject* o = Build(
        {{"name", "Ring"},
         {"components",
          {{{"type", "Hoop"}, {"triggerDetector", "Ring/Opening"}, {"collisionDetectors", {"Ring/Rim"}}},
           {{"type", "HoopAccelerator"}, {"acceleration", 30}, {"forceMode", 1}}}},
         {"children",
          {{{"name", "Rim"}, {"components", {{{"type", "PeltoCharacterCollisionDetector"}}}}},
           {{"name", "Opening"}, {"components", {{{"type", "PeltoCharacterTriggerDetector"}}}}}}}});
    engine::Ref<engine::SceneObject> ring(o);
    harness.Step(1);
    auto* hoop = o->GetComponent<Levels::Hoops::Impls::Hoop>();
    std::vector<PeltoCharacter*> through;
    // Records characters in the order they are reported, so the comparison below checks sequence
    // as well as count.
    hoop->GetThroughObservable()->AddListener([&](PeltoCharacter* c) { through.push_back(c); });
    auto* opening =
        o->transform().Find("Opening")->sceneObject()->GetComponent<PeltoCharacterTriggerDetector>();
    // Three entries give two reports: the repeat by chain[0] is dropped, unlike the hula hoop,
    // which counts every pass.
    opening->OnEnter().Invoke(o, chain[0]);
    opening->OnEnter().Invoke(o, chain[0]);
    opening->OnEnter().Invoke(o, chain[1]);
    EXPECT_EQ(through, (std::vector<PeltoCharacter*>{chain[0], chain[1]}));
    // An impulse of (0, -30 - vy) per body: a body of mass m ends at -30 / m + (1 - 1 / m) vy.
    chain[0]->IterateRb2ds([](engine::Rigidbody& b) { EXPECT_LT(b.velocity().y, 0); });

    // Blank contact data is enough, as the hoop is expected to go on the touch itself. One step
    // later the object is no longer alive.
    const engine::Collision touch;
    o->transform()
        .Find("Rim")
        ->sceneObject()
        ->GetComponent<PeltoCharacterCollisionDetector>()
        ->OnEnter()
        .Invoke(touch, chain[1]);
    harness.Step(1);
    EXPECT_FALSE(engine::IsAlive(ring));
}

// Items -----------------------------------------------------------------------------------

class ItemTest : public PickupTest {
protected:
    // Gravity scale 0 keeps the body from being pulled away from where the test puts it. Layer 14
    // has to agree with the mask 1 << 14 given to the ItemGetter in the tap test, or taps would
    // not find the item.
    FallingItem* MakeItem(engine::Vector2 at) {
        engine::SceneObject* o =
            Build({{"name", "Pie"},
                   {"position", {at.x, at.y}},
                   {"layer", 14},
                   {"components",
                    {{{"type", "Rigidbody"}, {"_gravityScale", 0}},
                     {{"type", "CircleCollider"}, {"_radius", 0.5}, {"_isTrigger", true}},
                     {{"type", "FallingItem"}, {"objectID", "MeatPie"}}}}});
        harness.Step(1);
        return o->GetComponent<FallingItem>();
    }
    static engine::Collider* ColliderOf(PeltoCharacter* c) {
        return c->sceneObject()->GetComponent<engine::Collider>();
    }
    // Calls the contact callback through its ContactListener base with the character's own
    // collider, so a touch can be staged without the two shapes meeting.
    static void Touch(FallingItem* item, PeltoCharacter* c) {
        static_cast<engine::ContactListener*>(item)->OnTriggerEnter(ColliderOf(c));
    }
};

TEST_F(ItemTest, AJoinedCharacterOnScreenTakesAnItemOnceAndAFreeOneLeavesIt) {
    std::vector<PeltoCharacter*> chain = StandingChain(2);
    PeltoCharacter* stranger = Spawn("Stick", {4, 0});
    harness.Step(1);
    // The permission is static state shared by all tests, so each item test sets the value it
    // needs instead of relying on what came before.
    MVRuntimeData::set_CanGetItem(true);
    FallingItem* item = MakeItem({0, 3});
    Touch(item, stranger);
    EXPECT_FALSE(item->isGotten()) << "a free character leaves it";
    // No step runs between the two touches, so the item still exists for the second one and must
    // refuse it by its own taken state.
    Touch(item, chain[0]);
    Touch(item, chain[1]);
    EXPECT_TRUE(item->isGotten());
    EXPECT_EQ(itemEvents, 1) << "two joined characters in one step take it once";
    engine::Ref<engine::SceneObject> o(item->sceneObject());
    // 50 steps fall short of the 1 s delay and 15 more pass it, which pins the removal between
    // step 50 and step 65.
    harness.Step(50);
    EXPECT_TRUE(engine::IsAlive(o));
    harness.Step(15);
    EXPECT_FALSE(engine::IsAlive(o)) << "gone 1 s after it was taken";

    // This item is never taken, so it serves both refusals: first the run's flag, then the
    // position of the toucher.
    FallingItem* withheld = MakeItem({0, 3});
    MVRuntimeData::set_CanGetItem(false);
    Touch(withheld, chain[0]);
    EXPECT_FALSE(withheld->isGotten()) << "the run withholds items";
    MVRuntimeData::set_CanGetItem(true);
    // Items are allowed again and the item stays in view at (0, 3), so only the character's place
    // at x = 300 can cause the refusal.
    chain[1]->transform().set_position({300, 0, 0});
    Touch(withheld, chain[1]);
    EXPECT_FALSE(withheld->isGotten()) << "the touching collider is off screen";
}

TEST_F(ItemTest, ATapTakesAnItemWhateverTheRunAllows) {
    // Switched off on purpose: a touch would be refused in this state, so a successful tap shows
    // that it does not consult the flag.
    MVRuntimeData::set_CanGetItem(false);
    FallingItem* item = MakeItem({2, 6});
    engine::SceneObject* g =
        Build({{"name", "Getter"}, {"components", {{{"type", "ItemGetter"}, {"Layer", 1 << 14}}}}});
    auto* getter = g->GetComponent<ItemGetter>();
    harness.Step(1);
    // Press takes screen coordinates, so the world point is converted first. (9, 6) is 7 units
    // from the item placed at (2, 6), far beyond its radius of 0.5.
    const engine::Vector3 miss = camera->WorldToScreenPoint({9, 6, 0});
    getter->Press({miss.x, miss.y});
    EXPECT_FALSE(item->isGotten());
    // Offset (0.5, 0.3) from where the item was placed, about 0.58 away and so just outside the
    // 0.5 circle. A tap is expected to count with that small margin.
    const engine::Vector3 at = camera->WorldToScreenPoint({2.5f, 6.3f, 0});
    getter->Press({at.x, at.y});
    // Repeats the tap before any step runs; the item is already taken, so the event count stays at
    // 1.
    getter->Press({at.x, at.y});
    EXPECT_TRUE(item->isGotten());
    EXPECT_EQ(itemEvents, 1);
}

}  // namespace
}  // namespace morvella::chain_test
