/*
 * Runs Animators on small hand-built objects with controllers loaded from test assets, stepping
 * the harness frame by frame at 60 frames a second. The clips drive a panel's scale and a child
 * Badge through the bindings it offers, and they call methods on a Receiver by name. The tests set
 * parameters, step, and then read the state and the driven values. Since a trigger is acted on in
 * the next step, the counts in the checks depend on that first frame. The last test reads a
 * controller directly from JSON, without a harness.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/TypeRegistry.h"
#include "support/Harness.h"

namespace engine {
namespace {

using morvella::testing::Harness;

/// A component with an animatable colour and sprite, as graphics have.
class Badge : public Component, public AnimationTarget {
public:
    Color color{1, 1, 1, 1};
    std::string sprite = "sprites/None";
    // Counts calls of the setter, so a test can tell a sprite written on change from one written
    // again in each frame.
    int spriteWrites = 0;
    // A property the badge doesn't have returns false and leaves `out` untouched. The getter and
    // setter capture `this`, so a binding is usable just as long as the badge exists.
    bool BindFloat(std::string_view property, FloatProperty& out) override {
        if (property != "color.a") return false;
        out = {[this] { return color.a; }, [this](float v) { color.a = v; }};
        return true;
    }
    bool BindAsset(std::string_view property, AssetProperty& out) override {
        if (property != "sprite") return false;
        out = {[this] { return sprite; },
               [this](const std::string& path) {
                   sprite = path;
                   ++spriteWrites;
               }};
        return true;
    }
};

/// Receives the clips' events.
class Receiver : public Component {
public:
    std::vector<std::string> halfway;
    std::vector<AnimationEvent> events;
    // Holds the play position in seconds at the moment of each OnEvent, so a test can check when
    // in the clip the event arrived.
    std::vector<float> eventStateTimes;
    int pulses = 0;
    bool swapOnHalfway = false;
    void OnHalfway(std::string text) {
        halfway.push_back(text);
        // The swap happens inside the event call, while the old controller's clip still has a
        // second event to deliver.
        if (swapOnHalfway)
            sceneObject()->GetComponent<Animator>()->set_controller(
                Assets::Get<AnimatorController>("animation/Other"));
    }
    void OnEvent(AnimationEvent e) {
        events.push_back(e);
        // normalizedTime is a fraction of the state's length, so multiplying by the length gives
        // seconds.
        AnimatorStateInfo info = sceneObject()->GetComponent<Animator>()->GetCurrentStateInfo(0);
        eventStateTimes.push_back(info.normalizedTime * info.length);
    }
    void OnPulse() { ++pulses; }
};
// Clips name their handlers as strings, such as "OnHalfway", so the methods have to be registered
// under those names to be found.
MV_REGISTER_METHOD(Receiver, OnHalfway);
MV_REGISTER_METHOD(Receiver, OnEvent);
MV_REGISTER_METHOD(Receiver, OnPulse);

class Waiter : public Component {
public:
    // -1 means the wait hasn't ended yet. Tests set it back before starting another wait.
    int doneFrame = -1;
    Routine Wait(Animator* animator, const char* state) {
        // The wait is a local variable, so it lives in the coroutine's frame for as long as the
        // routine is suspended.
        AnimatorStateWait wait = animator->WaitForState(state);
        co_await wait;
        doneFrame = Time::frameCount();
    }
};

struct Panel {
    SceneObject* root;
    SceneObject* badgeObject;
    Badge* badge;
    Receiver* receiver;
    Animator* animator;
};

// The child badge and the receiver are in place before the controller is set, so the clips find
// their targets when they are bound.
Panel MakePanel(const char* controller = "animation/Panel") {
    Panel p{};
    p.root = SceneObject::Create("Panel");
    p.badgeObject = SceneObject::Create("Badge", &p.root->transform());
    p.badge = p.badgeObject->AddComponent<Badge>();
    p.receiver = p.root->AddComponent<Receiver>();
    p.animator = p.root->AddComponent<Animator>();
    p.animator->set_controller(Assets::Get<AnimatorController>(controller));
    return p;
}

float ScaleX(const Panel& p) {
    return p.root->transform().localScale().x;
}

TEST(Animator, TriggersExitTimesAndCrossFades) {
    Harness harness;
    Panel p = MakePanel();
    ASSERT_TRUE(p.animator->controller());
    harness.Step();
    EXPECT_TRUE(p.animator->IsInState("Hidden"));
    EXPECT_FLOAT_EQ(ScaleX(p), 0.0f);
    EXPECT_FALSE(p.badgeObject->activeSelf());

    p.animator->SetTrigger("Show");
    harness.Step();
    EXPECT_TRUE(p.animator->IsInState("Showing"));
    EXPECT_TRUE(p.badgeObject->activeSelf());
    EXPECT_EQ(p.badge->sprite, "sprites/Dim");
    // A quarter of a second in a half-second clip is 0.5. One frame moves the value by about
    // 0.033, so the tolerance of 0.04 allows for being one frame off.
    harness.Step(15);  // a quarter second into the half-second rise
    EXPECT_NEAR(ScaleX(p), 0.5f, 0.04f);
    EXPECT_NEAR(p.badge->color.a, 0.5f, 0.04f);
    EXPECT_EQ(p.badge->sprite, "sprites/Lit");

    int frames = 0;
    // The cap of 40 frames ends the loop if the state isn't reached, and the check after it then
    // fails.
    while (!p.animator->IsInState("Shown") && frames < 40) {
        harness.Step();
        ++frames;
    }
    EXPECT_TRUE(p.animator->IsInState("Shown"));
    EXPECT_NEAR(15 + frames, 30, 1);  // the exit time is the end of the half-second clip
    EXPECT_FLOAT_EQ(ScaleX(p), 1.0f);
    harness.Step(10);
    EXPECT_TRUE(p.animator->IsInState("Shown")) << "the Show trigger was used up";

    p.animator->SetTrigger("Hide");
    harness.Step();
    EXPECT_TRUE(p.animator->IsInTransition(0));
    // During a cross-fade the current state is still the one being left. The one coming in is
    // reported by GetNextStateInfo.
    EXPECT_TRUE(p.animator->IsInState("Shown"));
    EXPECT_EQ(p.animator->GetNextStateInfo(0).name, "Hiding");
    harness.Step();
    float midFade = ScaleX(p);  // mostly Shown (1), a little of Hiding's fall
    EXPECT_LT(midFade, 1.0f);
    EXPECT_GT(midFade, 0.99f);
    // Starts at 1 because one frame of the fade has already been stepped for the check above. At
    // 60 frames a second 0.2 s is 12 frames.
    frames = 1;
    while (p.animator->IsInTransition(0) && frames < 30) {
        harness.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 12, 1);  // a 0.2 s fade
    EXPECT_TRUE(p.animator->IsInState("Hiding"));
    harness.Step(20);
    EXPECT_TRUE(p.animator->IsInState("Hidden"));
    EXPECT_FLOAT_EQ(ScaleX(p), 0.0f);
    EXPECT_EQ(p.badge->spriteWrites, 3);  // Dim, Lit, then back to the bound value: only on change
    EXPECT_EQ(p.badge->sprite, "sprites/None");

    // A trigger reset before the frame does nothing.
    p.animator->SetTrigger("Show");
    p.animator->ResetTrigger("Show");
    harness.Step(2);
    EXPECT_TRUE(p.animator->IsInState("Hidden"));
}

TEST(Animator, BoolsIntsAnyStateAndParameterMistakes) {
    Harness harness;
    Panel p = MakePanel();
    harness.Step();
    p.animator->SetBool("Open", true);
    EXPECT_TRUE(p.animator->GetBool("Open"));
    harness.Step();
    EXPECT_TRUE(p.animator->IsInState("Open"));
    // Half a second at speed 2 plays one second of a clip one second long, so the normalized time
    // is about 1.
    harness.Step(30);
    EXPECT_NEAR(p.animator->GetCurrentStateInfo(0).normalizedTime, 1.0f, 0.05f);  // speed 2, one second long
    p.animator->SetBool("Open", false);
    harness.Step();
    EXPECT_TRUE(p.animator->IsInState("Hidden"));

    EXPECT_FLOAT_EQ(p.animator->GetFloat("Glow"), 0.5f);  // the authored default
    // 2 leaves the panel hidden and 3 makes it big, which brackets the condition's threshold.
    p.animator->SetInteger("Level", 2);
    harness.Step();
    EXPECT_TRUE(p.animator->IsInState("Hidden"));
    p.animator->SetInteger("Level", 3);
    harness.Step();
    EXPECT_TRUE(p.animator->IsInState("Big"));
    EXPECT_FLOAT_EQ(ScaleX(p), 3.0f);
    // The integer stays at 3, so the condition for entering Big keeps holding. A growing time
    // shows that the state isn't entered afresh each frame.
    float before = p.animator->GetCurrentStateInfo(0).normalizedTime;
    harness.Step(5);
    EXPECT_GT(p.animator->GetCurrentStateInfo(0).normalizedTime, before) << "no restart into itself";

    // The unknown name is used twice but must be logged once, so a mistake made in each frame
    // wouldn't flood the log.
    p.animator->SetTrigger("Nope");
    p.animator->SetTrigger("Nope");
    // Setting a bool on an integer parameter is refused with a log entry, and the value stays 3.
    p.animator->SetBool("Level", true);
    EXPECT_EQ(p.animator->GetInteger("Level"), 3);
    EXPECT_EQ(harness.log().Count("no parameter 'Nope'"), 1);
    EXPECT_TRUE(harness.log().Contains("parameter 'Level' is of another type"));
}

TEST(Animator, LayerWeightsByName) {
    Harness harness;
    Panel p = MakePanel();
    harness.Step();
    EXPECT_EQ(p.animator->layerCount(), 2);
    EXPECT_EQ(p.animator->GetLayerIndex("Lift"), 1);
    EXPECT_EQ(p.animator->GetLayerName(1), "Lift");
    EXPECT_FLOAT_EQ(p.badgeObject->transform().localPosition().y, 0.0f);

    // The layer lifts the badge to 10, so the height is 10 times the weight. A weight of 2 counts
    // as 1, and going back to 0 returns the badge to its height without the layer.
    const std::pair<float, float> weights[] = {{0.5f, 5.0f}, {1.0f, 10.0f}, {2.0f, 10.0f}, {0.0f, 0.0f}};
    for (auto [weight, y] : weights) {
        EXPECT_TRUE(p.animator->SetLayerWeight("Lift", weight));
        harness.Step();
        EXPECT_FLOAT_EQ(p.badgeObject->transform().localPosition().y, y) << "weight " << weight;
    }
    EXPECT_FALSE(p.animator->SetLayerWeight("Missing", 1));
    EXPECT_TRUE(harness.log().Contains("no layer 'Missing'"));
}

TEST(Animator, UnscaledUpdateRunsAtRealTimeUnderSlowMotion) {
    Harness harness;
    Panel scaled = MakePanel();
    Panel unscaled = MakePanel();
    unscaled.animator->set_updateMode(AnimatorUpdateMode::UnscaledTime);
    Time::set_timeScale(0.1f);
    scaled.animator->SetTrigger("Show");
    unscaled.animator->SetTrigger("Show");
    // 32 real frames are 0.53 s, past the end of the half-second clip. The scaled panel has had a
    // tenth of that.
    harness.Step(32);
    EXPECT_TRUE(unscaled.animator->IsInState("Shown"));
    EXPECT_TRUE(scaled.animator->IsInState("Showing"));
    // The first of the 32 frames enters the state at time 0, leaving 31 that advance it: 31 * 0.1
    // / 60 / 0.5 is about 0.103.
    EXPECT_NEAR(scaled.animator->GetCurrentStateInfo(0).normalizedTime, 31 * 0.1f / 60 / 0.5f, 0.01f);
}

TEST(Animator, WaitForStateChecksAtOnceThenEachFrame) {
    Harness harness;
    Panel p = MakePanel();
    auto* waiter = p.root->AddComponent<Waiter>();
    harness.Step();
    waiter->StartRoutine(waiter->Wait(p.animator, "Hidden"));
    // The routine runs straight through when the state already matches, so it ends in the frame
    // that started it.
    EXPECT_EQ(waiter->doneFrame, Time::frameCount()) << "already there: no frame waited";

    waiter->doneFrame = -1;
    waiter->StartRoutine(waiter->Wait(p.animator, "Shown"));
    p.animator->SetTrigger("Show");
    int shownFrame = -1;
    for (int i = 0; i < 60 && shownFrame < 0; ++i) {
        harness.Step();
        if (p.animator->IsInState("Shown")) shownFrame = Time::frameCount();
    }
    ASSERT_GT(shownFrame, 0);
    EXPECT_EQ(waiter->doneFrame, -1);
    harness.Step();
    EXPECT_EQ(waiter->doneFrame, shownFrame + 1);  // routines run before the animator in a frame

    // A wait on an animator that goes away ends instead of hanging.
    waiter->doneFrame = -1;
    // No state has this name, so the wait can't end by reaching it and has to end because the
    // animator is destroyed.
    waiter->StartRoutine(waiter->Wait(p.animator, "Nowhere"));
    Destroy(p.animator);
    harness.Step(2);
    EXPECT_GT(waiter->doneFrame, 0);
}

TEST(Animator, ControllerSwapRestoresAndRebinds) {
    Harness harness;
    Panel p = MakePanel();
    p.animator->SetTrigger("Show");
    harness.Step(40);
    ASSERT_TRUE(p.animator->IsInState("Shown"));
    ASSERT_FLOAT_EQ(ScaleX(p), 1.0f);
    p.badgeObject->transform().set_localScale({1, 1, 1});

    p.animator->set_controller(Assets::Get<AnimatorController>("animation/Other"));
    EXPECT_FLOAT_EQ(p.badge->color.a, 1.0f);  // the values the old clips found when bound
    // No frame has been stepped since the swap, so the new controller's default state must be
    // entered by set_controller itself.
    EXPECT_TRUE(p.animator->IsInState("Rest"));
    EXPECT_FALSE(p.animator->HasParameter("Show"));
    harness.Step();
    EXPECT_FLOAT_EQ(p.root->transform().localRotation(), 45.0f);
    p.animator->SetTrigger("Go");
    harness.Step();
    EXPECT_TRUE(p.animator->IsInState("Gone"));
    EXPECT_FLOAT_EQ(p.root->transform().localRotation(), 0.0f);

    // Deactivating and reactivating starts again at the default state.
    p.animator->set_controller(Assets::Get<AnimatorController>("animation/Panel"));
    p.animator->SetTrigger("Show");
    harness.Step(3);
    p.root->SetActive(false);
    // The state is read without a step in between, so the reset has to happen on reactivation and
    // not in the next frame.
    p.root->SetActive(true);
    EXPECT_TRUE(p.animator->IsInState("Hidden"));
}

TEST(Animator, EventsFireOnceAtTheirTime) {
    Harness harness;
    auto clip = Assets::Get<AnimationClip>("animation/Showing");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->events().size(), 2u);  // readable at run time
    EXPECT_EQ(clip->events()[0].functionName, "OnHalfway");

    Panel p = MakePanel();
    p.animator->SetTrigger("Show");
    // The event is due at 0.25 s, which is 15 frames, so after 14 it can't have fired.
    harness.Step(14);
    EXPECT_TRUE(p.receiver->halfway.empty());
    // 44 frames in all run past the end of the clip and into Shown, and still the two events have
    // arrived once each.
    harness.Step(30);
    ASSERT_EQ(p.receiver->halfway, std::vector<std::string>{"half"});
    ASSERT_EQ(p.receiver->events.size(), 1u);
    EXPECT_EQ(p.receiver->events[0].intParameter, 7);
    EXPECT_EQ(p.receiver->events[0].functionName, "OnEvent");
    // An event fires in the first frame that reaches its time, so the position lies between 0.25 s
    // and one frame later. The small margin below is for rounding.
    EXPECT_GE(p.receiver->eventStateTimes[0], 0.25f - 1e-4f);
    EXPECT_LT(p.receiver->eventStateTimes[0], 0.25f + 1.0f / 60);

    // The looping state's event comes round once per loop (at 0.5 s of each second).
    ASSERT_TRUE(p.animator->IsInState("Shown"));
    // The normalized time isn't wrapped at the end of a loop, so it also counts the loops already
    // played.
    float inShown = p.animator->GetCurrentStateInfo(0).normalizedTime;
    harness.Step(120);
    // 120 frames are two seconds, which is two loops of this one-second state.
    inShown += 2.0f;
    // Pulses fall at 0.5, 1.5, 2.5 and so on. At 2.2, for example, floor(1.7) + 1 gives 2, for the
    // pulses at 0.5 and 1.5.
    EXPECT_EQ(p.receiver->pulses, static_cast<int>(std::floor(inShown - 0.5f)) + 1);

    // A handler that swaps the controller ends the events of the old one's clips.
    Panel swapped = MakePanel();
    swapped.receiver->swapOnHalfway = true;
    swapped.animator->SetTrigger("Show");
    harness.Step(20);
    EXPECT_EQ(swapped.receiver->halfway.size(), 1u);
    // OnEvent belongs to the same clip and is due at the same quarter second, so its absence shows
    // that the swap cut off the rest of the events.
    EXPECT_TRUE(swapped.receiver->events.empty());
    EXPECT_TRUE(swapped.animator->IsInState("Rest"));
}

TEST(Animator, DrivesSpriteRenderers) {
    Harness harness;
    SceneObject* lamp = SceneObject::Create("Lamp");
    auto* renderer = lamp->AddComponent<SpriteRenderer>();
    auto* animator = lamp->AddComponent<Animator>();
    animator->set_controller(Assets::Get<AnimatorController>("animation/Blink"));
    harness.Step();
    EXPECT_EQ(renderer->color(), Color::white());
    animator->SetTrigger("Go");
    harness.Step(16);  // a quarter second in
    EXPECT_NEAR(renderer->color().a, 0.8f, 0.02f);
    EXPECT_FLOAT_EQ(renderer->color().r, 0.5f);
    // The sprite is asserted before it's dereferenced for its path.
    ASSERT_TRUE(renderer->sprite());
    EXPECT_EQ(renderer->sprite()->assetPath(), "animation/Dim");
    harness.Step(30);
    ASSERT_TRUE(renderer->sprite());
    EXPECT_EQ(renderer->sprite()->assetPath(), "animation/Lit");
}

TEST(AnimatorController, MistakesAreLoggedAndLeftOut) {
    auto controller = std::make_shared<AnimatorController>();
    ReadContext context("Broken.json");
    // The three mistakes are a parameter of an unknown type, a transition to a state that doesn't
    // exist, and one from B to A with neither a condition nor an exit time. What remains is the Go
    // parameter and the transition from A to B.
    controller->Read(nlohmann::json::parse(R"({
        "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Odd", "type": "Vector"}],
        "layers": [{"states": [{"name": "A"}, {"name": "B"}],
                    "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]},
                                    {"from": "A", "to": "Missing", "conditions": [{"parameter": "Go"}]},
                                    {"from": "B", "to": "A"}]}]})"),
                     context);
    EXPECT_EQ(context.errorCount(), 3);
    ASSERT_EQ(controller->layers().size(), 1u);
    EXPECT_EQ(controller->parameters().size(), 1u);
    EXPECT_EQ(controller->layers()[0].transitions.size(), 1u);
}

}  // namespace
}  // namespace engine
