/*
 * Checks the order in which components get their calls, and how activation, destruction and
 * parenting affect them. A Spy writes its calls to the shared journal under its object's name, and
 * Of picks out one object's lines. Adding a component to an active object wakes it at once, while
 * Start and the per-frame calls wait for a step. Destroy leaves the object in place until the end
 * of the frame, and DestroyImmediate does not wait. Maker and Remover change the scene from inside
 * an Update, to show what such a change does to the frame under way.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/Objects.h"
#include "support/Harness.h"
#include "support/Spy.h"

namespace engine {
namespace {

using morvella::testing::Harness;
using morvella::testing::Journal;
using morvella::testing::Spy;
using Lines = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    // The journal outlives a test, so lines from the one before must go first.
    void SetUp() override { Journal().clear(); }
    /// Journal lines that begin with `label.`
    Lines Of(const std::string& label) {
        Lines out;
        // The match is tied to the start of the line, and the dot keeps the label "s" from taking
        // lines of "sleeper". The label is cut off: "s.Awake" becomes "Awake".
        for (auto& line : Journal())
            if (line.rfind(label + ".", 0) == 0) out.push_back(line.substr(label.size() + 1));
        return out;
    }
    Harness harness;
};

TEST_F(LifecycleTest, CallsComeInFrameOrderAndStartPrecedesFirstUpdate) {
    SceneObject* object = SceneObject::Create("s");
    object->AddComponent<Spy>();
    EXPECT_EQ(Of("s"), (Lines{"Awake", "OnEnable"}));
    harness.Step(1);  // one 1/60 s frame: exactly one fixed step
    EXPECT_EQ(Of("s"), (Lines{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
    Destroy(object);
    EXPECT_EQ(Of("s").size(), 6u) << "destruction waits for the end of the frame";
    harness.Step(1);
    Lines all = Of("s");
    // Only the last two lines are compared, because the object is still alive during this frame
    // and may get its usual calls first.
    EXPECT_EQ(Lines(all.end() - 2, all.end()), (Lines{"OnDisable", "OnDestroy"}));
}

// Used to create and activate objects from inside a frame.
class Maker : public Component {
public:
    Ref<SceneObject> made;
    Ref<SceneObject> sleeper;

protected:
    void Update() override {
        // The handle doubles as a flag: once the object is made, later frames do nothing.
        if (made) return;
        made = SceneObject::Create("made");
        made->AddComponent<Spy>();
        if (sleeper) sleeper->SetActive(true);
        Journal().push_back("maker.Update done");
    }
};

TEST_F(LifecycleTest, ObjectsMadeOrActivatedMidFrameWakeAtOnceAndStartNextFrame) {
    SceneObject* sleeper = SceneObject::Create("sleeper");
    // Switched off before the Spy is added; on an active object the Spy would wake right there.
    sleeper->SetActive(false);
    sleeper->AddComponent<Spy>();
    EXPECT_TRUE(Of("sleeper").empty()) << "an inactive object does not wake";
    Maker* maker = SceneObject::Create("maker")->AddComponent<Maker>();
    maker->sleeper = sleeper;
    harness.Step(1);
    // Awake and OnEnable ran inside the maker's Update, but the rest of that frame, LateUpdate
    // included, passes the new object by.
    EXPECT_EQ(Of("made"), (Lines{"Awake", "OnEnable"}));
    EXPECT_EQ(Of("sleeper"), (Lines{"Awake", "OnEnable"}));
    harness.Step(1);
    EXPECT_EQ(Of("made"), (Lines{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAndDisablingCallOnDisableOnce) {
    SceneObject* parent = SceneObject::Create("p");
    SceneObject* child = SceneObject::Create("c", &parent->transform());
    Spy* spy = child->AddComponent<Spy>();
    harness.Step(1);
    Journal().clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    spy->set_enabled(false);  // already disabled through the parent: no second call
    parent->SetActive(true);  // still disabled itself
    harness.Step(1);
    // One OnDisable comes from the parent. Disabling the Spy under an inactive parent adds
    // nothing, and neither does the parent's return while the Spy is off.
    EXPECT_EQ(Of("c"), (Lines{"OnDisable"}));
    spy->set_enabled(true);
    EXPECT_EQ(Of("c"), (Lines{"OnDisable", "OnEnable"}));
}

TEST_F(LifecycleTest, HandlesReadAbsentAfterTheFrameOfDestruction) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", &parent->transform());
    Spy* spy = child->AddComponent<Spy>();
    // Refs are what may be asked after the destruction. The raw pointers are only good until the
    // step that frees the objects.
    Ref<SceneObject> parentRef(parent), childRef(child);
    Ref<Spy> spyRef(spy);
    Ref<Transform> transformRef(&child->transform());

    harness.Step(1);
    Destroy(parent);
    EXPECT_TRUE(childRef) << "still found until the end of the frame";
    EXPECT_TRUE(parent->IsDestroyRequested());
    harness.Step(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(spyRef);
    EXPECT_FALSE(transformRef);
}

TEST_F(LifecycleTest, DelayedAndImmediateDestruction) {
    Ref<SceneObject> later(SceneObject::Create("later"));
    Ref<SceneObject> now(SceneObject::Create("now"));
    Spy* spy = SceneObject::Create("holder")->AddComponent<Spy>();
    Ref<Spy> spyRef(spy);

    Destroy(later.get(), 0.5f);
    DestroyImmediate(now.get());
    // Only the component goes; its object stays and can still be found by name.
    DestroyImmediate(spy);
    EXPECT_FALSE(now);
    EXPECT_FALSE(spyRef);
    EXPECT_EQ(FindObject("holder")->GetComponent<Spy>(), nullptr);
    harness.Step(29);  // 29/60 s
    EXPECT_TRUE(later);
    // 31/60 s is past the half second. Two steps leave room for rounding at frame 30, which falls
    // right on the limit.
    harness.Step(2);
    EXPECT_FALSE(later);
}

// Frees one object and makes another from inside its per-frame call.
class Remover : public Component {
public:
    Ref<SceneObject> victim;
    Ref<SceneObject> made;

protected:
    void Update() override {
        if (made) return;
        // The victim is freed while the Update phase is still going through the components.
        DestroyImmediate(victim.get());
        made = SceneObject::Create("made");
        made->AddComponent<Spy>();
    }
};

// Each call reaches every live component once a frame, in order, whatever the calls before it
// free or make, and however many components around it have no such call.
TEST_F(LifecycleTest, ObjectsFreedOrMadeMidPhaseLeaveTheOthersTheirCalls) {
    SceneObject::Create("first")->AddComponent<Spy>();
    auto* remover = SceneObject::Create("remover")->AddComponent<Remover>();
    // Plain components have no calls of their own and stand between the remover and the victim, so
    // the phase has to pass over them.
    for (int i = 0; i < 5; ++i) SceneObject::Create("plain")->AddComponent<Component>();
    remover->victim = SceneObject::Create("victim");
    remover->victim->AddComponent<Spy>();
    SceneObject::Create("last")->AddComponent<Spy>();
    harness.Step(1);
    EXPECT_EQ(Of("first"), (Lines{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
    EXPECT_EQ(Of("last"), Of("first"));
    // The victim was created after the remover: it has had its FixedUpdate when the remover's
    // Update frees it, and its own Update never comes.
    EXPECT_EQ(Of("victim"), (Lines{"Awake", "OnEnable", "Start", "FixedUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(Of("made"), (Lines{"Awake", "OnEnable"})) << "made mid-frame: its calls start next frame";
    Journal().clear();
    harness.Step(2);
    const Lines twice{"FixedUpdate", "Update", "LateUpdate", "FixedUpdate", "Update", "LateUpdate"};
    EXPECT_EQ(Of("first"), twice);
    EXPECT_EQ(Of("last"), twice);
    // The new object's Start comes in the first of the two frames, ahead of its FixedUpdate, and
    // is not repeated.
    EXPECT_EQ(Of("made"),
              (Lines{"Start", "FixedUpdate", "Update", "LateUpdate", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, AThrowingCallIsLoggedOnceAndTheLoopGoesOn) {
    harness.ExpectErrors("failed in Update: spy failure");
    Spy* bad = SceneObject::Create("bad")->AddComponent<Spy>();
    bad->throwInUpdate = true;
    SceneObject::Create("good")->AddComponent<Spy>();
    harness.Step(3);
    // Three frames leave a single log line for the failing component, while the good one gets all
    // three updates.
    EXPECT_EQ(harness.log().Count("failed in Update: spy failure"), 1);
    EXPECT_TRUE(harness.log().Contains("on 'bad'"));
    Lines good = Of("good");
    EXPECT_EQ(std::count(good.begin(), good.end(), "Update"), 3);
}

TEST_F(LifecycleTest, FindsComponentsByTypeBaseAndHierarchy) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", &root->transform());
    SceneObject* leaf = SceneObject::Create("leaf", &mid->transform());
    Spy* spy = leaf->AddComponent<Spy>();
    EXPECT_EQ(root->GetComponentInChildren<Spy>(), spy);
    EXPECT_EQ(leaf->GetComponentInParent<Spy>(), spy);
    EXPECT_EQ(leaf->GetComponent<Component>(), spy) << "by base type";
    EXPECT_EQ(FindFirstObjectOfType<Spy>(), spy);
    // This makes the leaf inactive through its parent. Searches then skip its Spy unless they are
    // passed true.
    mid->SetActive(false);
    EXPECT_EQ(FindFirstObjectOfType<Spy>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<Spy>(true).size(), 1u);
    EXPECT_EQ(root->GetComponentInChildren<Spy>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Spy>(true), spy);
    // The path starts below the object it is asked of, so root itself is not part of it.
    EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
}

TEST_F(LifecycleTest, ReparentingKeepsOrResetsWorldPlacement) {
    SceneObject* a = SceneObject::Create("a");
    a->transform().set_position({10, 0, 0});
    a->transform().set_localRotation(90);
    a->transform().set_localScale({2, 2, 1});
    SceneObject* b = SceneObject::Create("b");
    b->transform().set_position({10, 2, 0});

    // With true the world placement is kept and the local one worked out: the offset (0, 2) turned
    // by -90 degrees is (2, 0), halved (1, 0). The local scale makes up for the parent's 2, so the
    // world scale stays 1.
    b->transform().SetParent(&a->transform(), true);
    Vector3 p = b->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(b->transform().localPosition().x, 1, 1e-4) << "2 up, rotated by -90 and halved";
    EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-4);

    SceneObject* c = SceneObject::Create("c");
    c->transform().set_position({1, 0, 0});
    // With false the local values are kept instead: (1, 0) doubled and turned by 90 degrees is (0,
    // 2), which puts c at (10, 2), just where b is.
    c->transform().SetParent(&a->transform(), false);
    p = c->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    Vector3 back = a->transform().InverseTransformPoint(a->transform().TransformPoint({3, -1, 0}));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, -1, 1e-4);
    // b and c now hang below a, so a is the only root left.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

TEST_F(LifecycleTest, QuitReachesEveryComponentOnce) {
    SceneObject::Create("q")->AddComponent<Spy>();
    harness.engine().Quit();
    // A second Quit must not send the notice again, hence the count of one.
    harness.engine().Quit();
    EXPECT_EQ(Of("q").back(), "OnApplicationQuit");
    Lines q = Of("q");
    EXPECT_EQ(std::count(q.begin(), q.end(), "OnApplicationQuit"), 1);
}

}  // namespace
}  // namespace engine
