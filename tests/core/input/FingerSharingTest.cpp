/*
 * Checks how several gesture observers share the fingers on the screen through MultiTouchInput,
 * which keeps a busy flag for each finger slot. An observer claims a finger that has just begun
 * and is still free, marks its slot busy, reports the gesture as began, pressed and ended, and
 * then frees the slot. The tests play one input per frame, compare the journal text that Watch's
 * subscriptions write, and read the flags through Busy. Further tests cover touches over the
 * interface, holders that are destroyed or switched off, the mouse observer and the choice of
 * observers for the device.
 */
#include <gtest/gtest.h>

#include "GestureTestSupport.h"
#include "core/input/InputIntegrator.h"
#include "core/input/MouseSwipeObserver.h"
#include "core/input/MultiTouchInput.h"
#include "core/input/MultiTouchSwipeObserver.h"
#include "core/input/TouchSwipeObserver.h"
#include "engine/scene/Objects.h"
#include "engine/ui/UI.h"

namespace morvella::inputtest {
namespace {

using Common::Inputs::MouseSwipeObserver;
using Common::Inputs::MultiTouchInput;
using Common::Inputs::MultiTouchSwipeObserver;
using Common::Inputs::Bases::BaseSwipeObserver;
using engine::SceneObject;

class FingerSharing : public GestureTest {
protected:
    /// Writes an observer's streams to the journal as "<name> began|pressed|ended <positions>".
    void Watch(BaseSwipeObserver& o, const std::string& name) {
        o.GetBeganObservable()
            .Subscribe([this, name](const SwipeEventData_v2& d) { journal.Add(name + " began " + P(d)); })
            .AddTo(o);
        o.GetPressedObservable()
            .Subscribe([this, name](const SwipeEventData_v2& d) { journal.Add(name + " pressed " + P(d)); })
            .AddTo(o);
        o.GetEndedObservable()
            .Subscribe([this, name](const SwipeEventData_v2& d) { journal.Add(name + " ended " + P(d)); })
            .AddTo(o);
    }
    MultiTouchSwipeObserver* MakeFinger(const std::string& name, bool watch = true) {
        auto* o = SceneObject::Create(name)->AddComponent<MultiTouchSwipeObserver>();
        if (watch) Watch(*o, name);
        return o;
    }
    /// "0 1" for the busy fingers.
    static std::string Busy() {
        std::string out;
        // Walks the slot numbers, which differ from the ids given to Touch: touch 11 can sit in
        // slot 0.
        for (int id = 0; id < MultiTouchInput::kFingers; ++id)
            if (MultiTouchInput::CheckBusy(id)) out += (out.empty() ? "" : " ") + std::to_string(id);
        return out;
    }
};

TEST_F(FingerSharing, EarlierConsumerClaimsFirstAndTheNextFingerGoesToTheOther) {
    // A is created first and so looks for a finger first in each frame. Once it holds touch 11 it
    // takes no second one, which leaves touch 22 to B.
    MultiTouchSwipeObserver* a = MakeFinger("A");
    MultiTouchSwipeObserver* b = MakeFinger("B");
    harness.Step();
    Play({
        {Touch(11, TouchPhase::Began, {100, 100}),
         "A began S100,100 P100,100 C100,100; A pressed S100,100 P100,100 C100,100"},
        {Touch(22, TouchPhase::Began, {300, 300}),
         "A pressed S100,100 P100,100 C100,100; B began S300,300 P300,300 C300,300; B pressed S300,300 "
         "P300,300 C300,300"},
    });
    // These are slots in order of arrival, not the touch ids 11 and 22.
    EXPECT_EQ(a->targetFingerID(), 0);
    EXPECT_EQ(b->targetFingerID(), 1);
    EXPECT_EQ(Busy(), "0 1");
}

TEST_F(FingerSharing, FingerObserverSequenceAndClaimingTheSameIdAgain) {
    MultiTouchSwipeObserver* a = MakeFinger("A");
    harness.Step();
    // S stays where the finger went down, P is the position one frame earlier and C the current
    // one. The move to 120 gives P100 C120, and the idle frame after it gives P120 C120.
    Play({
        {Touch(5, TouchPhase::Began, {100, 100}),
         "A began S100,100 P100,100 C100,100; A pressed S100,100 P100,100 C100,100"},
        {Touch(5, TouchPhase::Moved, {120, 100}), "A pressed S100,100 P100,100 C120,100"},
        {nullptr, "A pressed S100,100 P120,100 C120,100"},
        {Touch(5, TouchPhase::Moved, {150, 110}), "A pressed S100,100 P120,100 C150,110"},
        // Ended alone, with the positions of the frame before.
        {Touch(5, TouchPhase::Ended, {170, 120}), "A ended S100,100 P120,100 C150,110"},
        {nullptr, ""},
    });
    // Ending must both free the slot and reset the observer's id to -1, or it could not claim
    // touch 6 next.
    EXPECT_EQ(Busy(), "");
    EXPECT_EQ(a->targetFingerID(), -1);
    Play({{Touch(6, TouchPhase::Began, {200, 200}),
           "A began S200,200 P200,200 C200,200; A pressed S200,200 P200,200 C200,200"}});
    EXPECT_EQ(a->targetFingerID(), 0);  // the lowest free slot, as before
    EXPECT_EQ(Busy(), "0");
}

TEST_F(FingerSharing, FingerOutsideTheViewportFilterStaysFree) {
    MultiTouchSwipeObserver* left = MakeFinger("L");
    left->set_viewportFilterRect({0, 0, 0.5f, 1});
    harness.Step();
    Play({{Touch(1, TouchPhase::Began, {270, 480}), ""}});  // x 0.5: the maximum edge is outside
    // A refused touch must not mark its slot, or no other observer could claim it.
    EXPECT_EQ(Busy(), "");
    // R has no filter, but touch 1 has already begun by now, so R leaves it alone and waits for
    // touch 2. In the last row L reports before R although R has held its finger longer, because
    // the order follows creation.
    MakeFinger("R");
    Play({
        {Touch(1, TouchPhase::Ended, {270, 480}), ""},
        {nullptr, ""},
        {Touch(2, TouchPhase::Began, {400, 480}),
         "R began S400,480 P400,480 C400,480; R pressed S400,480 P400,480 C400,480"},
        {Touch(3, TouchPhase::Began, {0, 0}),
         "L began S0,0 P0,0 C0,0; L pressed S0,0 P0,0 C0,0; R pressed S400,480 P400,480 C400,480"},
    });
    EXPECT_EQ(Busy(), "0 1");
}

TEST_F(FingerSharing, PredicateMustHoldToBegin) {
    MultiTouchSwipeObserver* a = MakeFinger("A");
    bool allow = false;
    // Captures `allow` by reference, so changing the variable later changes the answer without
    // setting a new predicate.
    a->SetPredicate([&] { return allow; });
    harness.Step();
    // A touch refused at its beginning brings no ended line either.
    Play({{Touch(1, TouchPhase::Began, {100, 100}), ""}, {Touch(1, TouchPhase::Ended, {100, 100}), ""}});
    allow = true;
    Play({{nullptr, ""},
          {Touch(2, TouchPhase::Began, {100, 100}),
           "A began S100,100 P100,100 C100,100; A pressed S100,100 P100,100 C100,100"}});
}

TEST_F(FingerSharing, CheckAnswersPerPhaseAndForIdsWithoutASlot) {
    harness.Step();
    engine::InputInjector::Touch(1, TouchPhase::Began, {10, 10});
    harness.Step();
    // In the frame where it begins, a touch counts as neither pressed nor ended.
    EXPECT_FALSE(MultiTouchInput::CheckPressed(0));
    EXPECT_FALSE(MultiTouchInput::CheckEnded(0));
    engine::Touch touch;
    EXPECT_TRUE(MultiTouchInput::CheckBeginToPress(touch));
    MultiTouchInput::SetBusyFlag(0, true);
    EXPECT_TRUE(MultiTouchInput::CheckBeginToPress());
    // CheckBeginToPress still sees the touch although slot 0 is now busy. This variant passes over
    // busy slots, finds nothing and leaves `touch` with id -1 and a default position.
    EXPECT_FALSE(MultiTouchInput::CheckBeginToPressIgnoreBusy(touch));
    EXPECT_EQ(touch.fingerId, -1);
    EXPECT_EQ(touch.position, Vector2());

    struct Case {
        const char* name;
        std::function<void()> input;
        bool pressed, ended;
    };
    // The rows run in order on slot 0 and build on each other. CheckEnded is also true for a slot
    // whose touch is gone, so a follower that missed the ended frame can still find out.
    const Case cases[] = {
        {"stationary", nullptr, true, false},
        {"moved", Touch(1, TouchPhase::Moved, {20, 10}), true, false},
        {"ended", Touch(1, TouchPhase::Ended, {20, 10}), false, true},
        {"gone", nullptr, false, true},
        {"cancelled",
         [] {
             engine::InputInjector::Touch(2, TouchPhase::Began, {10, 10});
             engine::InputInjector::Touch(2, TouchPhase::Canceled, {10, 10});
         },
         false, false},  // touched down this frame: the cancel shows next frame
        {"cancel seen", nullptr, false, true},
    };
    for (const Case& c : cases) {
        if (c.input) c.input();
        harness.Step();
        EXPECT_EQ(MultiTouchInput::CheckPressed(0), c.pressed) << c.name;
        EXPECT_EQ(MultiTouchInput::CheckEnded(0), c.ended) << c.name;
    }
    EXPECT_FALSE(MultiTouchInput::CheckEnded(-1)) << "nobody follows -1";

    // Ids with no slot: never marked, always busy, so never claimed.
    MultiTouchInput::OffBusyFlags();
    for (int id : {-1, 10, 1001}) {
        MultiTouchInput::SetBusyFlag(id, true);
        EXPECT_TRUE(MultiTouchInput::CheckBusy(id)) << id;
        MultiTouchInput::SetBusyFlag(id, false);
        EXPECT_TRUE(MultiTouchInput::CheckBusy(id)) << id;
    }
    // Busy reads only the real slots, so the empty string shows that marking the ids above did not
    // spill into one of them.
    EXPECT_EQ(Busy(), "");
    // An id without a slot gets a touch with id -1.
    EXPECT_EQ(MultiTouchInput::GetTouchAtFingerID(12).fingerId, -1);
}

TEST_F(FingerSharing, CancelledFingerEndsAndIsFreed) {
    MultiTouchSwipeObserver* a = MakeFinger("A");
    harness.Step();
    // Losing the focus cancels the touch, and the observer reports that as an ordinary end.
    Play({
        {Touch(1, TouchPhase::Began, {100, 100}),
         "A began S100,100 P100,100 C100,100; A pressed S100,100 P100,100 C100,100"},
        {[] { engine::InputInjector::FocusLost(); }, "A ended S100,100 P100,100 C100,100"},
        {nullptr, ""},
    });
    EXPECT_EQ(a->targetFingerID(), -1);
    EXPECT_EQ(Busy(), "");
}

TEST_F(FingerSharing, TouchBeginningOverTheInterfaceIsLeftAlone) {
    engine::EventSystem* events = SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    SceneObject* root = SceneObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::Canvas>();
    SceneObject* panel = SceneObject::Create("Panel", &root->transform());
    auto* rt = panel->AddComponent<engine::RectTransform>();
    // The panel covers the left half of the canvas at full height, so a touch at x 100 lands on it
    // and one at x 400 lands beside it.
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({0.5f, 1});
    rt->set_sizeDelta({0, 0});
    panel->AddComponent<engine::Image>();

    MultiTouchSwipeObserver* a = MakeFinger("A");
    // Only A is given the event system, so only A holds back over the panel; B, created below,
    // takes a touch at the same spot.
    a->set_higherEventSystem(events);
    harness.Step();
    // Where the touch begins decides: sliding off the panel to x 400 does not make it claimable.
    Play({
        {Touch(1, TouchPhase::Began, {100, 480}), ""},
        {Touch(1, TouchPhase::Moved, {400, 480}), ""},
        {Touch(1, TouchPhase::Ended, {400, 480}), ""},  // no end for a touch it never took
        {nullptr, ""},
    });
    EXPECT_EQ(a->targetFingerID(), -1);

    // Not claimed either: a consumer running later takes it.
    MakeFinger("B");
    Play({{Touch(2, TouchPhase::Began, {100, 480}),
           "B began S100,480 P100,480 C100,480; B pressed S100,480 P100,480 C100,480"}});
    EXPECT_EQ(Busy(), "0");
    // A was merely idle and not blocked, so it takes a touch that begins beside the panel while B
    // keeps its own.
    Play({{Touch(3, TouchPhase::Began, {400, 480}),
           "A began S400,480 P400,480 C400,480; A pressed S400,480 P400,480 C400,480; B pressed S100,480 "
           "P100,480 C100,480"}});
}

TEST_F(FingerSharing, DestroyedHolderFreesItsFinger) {
    MultiTouchSwipeObserver* a = MakeFinger("A");
    harness.Step();
    Play({{Touch(1, TouchPhase::Began, {100, 100}),
           "A began S100,100 P100,100 C100,100; A pressed S100,100 P100,100 C100,100"}});
    EXPECT_EQ(Busy(), "0");
    engine::Destroy(a->sceneObject());
    // The flag is read after a frame, when the destruction has taken place. If the holder did not
    // free its slot, it would stay busy with nobody left to clear it.
    harness.Step();
    EXPECT_EQ(Busy(), "");
}

TEST_F(FingerSharing, SwitchedOffMidSwipeForgetsIt) {
    // One case per kind of observer, with the inputs that suit it. `firstFrame` is what the new
    // gesture must report after the observer is switched on again.
    struct Case {
        const char* name;
        std::function<BaseSwipeObserver*()> make;
        std::function<void()> press, move, release, pressAgain;
        std::string firstFrame;
    };
    auto mouse = [this] {
        auto* o = SceneObject::Create("M")->AddComponent<MouseSwipeObserver>();
        Watch(*o, "M");
        return o;
    };
    auto finger = [this] { return MakeFinger("F"); };
    const Case cases[] = {
        {"mouse, released while off", mouse, Mouse(true, {100, 100}), MouseTo({150, 100}),
         Mouse(false, {150, 100}), Mouse(true, {200, 100}),
         "M began S200,100 P200,100 C200,100; M pressed S200,100 P200,100 C200,100"},
        {"finger, released while off", finger, Touch(1, TouchPhase::Began, {100, 100}),
         Touch(1, TouchPhase::Moved, {150, 100}), Touch(1, TouchPhase::Ended, {150, 100}),
         Touch(2, TouchPhase::Began, {200, 100}),
         "F began S200,100 P200,100 C200,100; F pressed S200,100 P200,100 C200,100"},
    };
    // In the first round the press is released while the observer is off. In the second it is
    // still held when the observer comes back, and must not be taken for a new gesture.
    for (bool releaseWhileOff : {true, false}) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (releaseWhileOff ? "" : " (released after)");
            BaseSwipeObserver* o = c.make();
            harness.Step();
            c.press();
            harness.Step();
            // Drops the began and pressed lines of the first press, so that the later check sees
            // only what follows the switch-off.
            journal.Take();
            o->set_enabled(false);
            // Checked without stepping a frame: disabling the observer frees its finger at once.
            EXPECT_EQ(Busy(), "") << name;
            c.move();
            harness.Step();
            if (releaseWhileOff) {
                c.release();
                harness.Step();
            }
            o->set_enabled(true);
            harness.Step();
            if (!releaseWhileOff) {
                // Moving and releasing the old press must stay silent, with no ended line for a
                // gesture that was already forgotten.
                c.move();
                harness.Step();
                c.release();
                harness.Step();
            }
            harness.Step();
            // Covers each frame since the switch-off, so it also shows that disabling an observer
            // reports no end.
            EXPECT_EQ(journal.Take(), "") << name << ": nothing until a new gesture";
            c.pressAgain();
            harness.Step();
            EXPECT_EQ(journal.Take(), c.firstFrame) << name;
            c.release();  // lets go of the new press (the finger case lifts an absent id: nothing)
            // Lifts the new press of the finger case, which is touch 2, while c.release() above
            // ends touch 1.
            engine::InputInjector::Touch(2, TouchPhase::Ended, {200, 100});
            harness.Step();
            harness.Step();
            journal.Take();
            // Removed at once, so that this observer cannot claim the input of the next case.
            engine::DestroyImmediate(o->sceneObject());
        }
    }
}

TEST_F(FingerSharing, MouseObserverReleaseWithoutAPressEnds) {
    auto* o = SceneObject::Create("M")->AddComponent<MouseSwipeObserver>();
    Watch(*o, "M");
    // The filter is the right half of the screen, so the press at x 100 is refused and the one at
    // x 300 accepted.
    o->set_viewportFilterRect({0.5f, 0, 0.5f, 1});
    harness.Step();
    // The mouse observer reports a release even when it took no press: S and P are still 0,0 and C
    // is where the button came up. Unlike a finger's end, which repeats the positions of the frame
    // before, a mouse end carries the new position, as in the last row with P300 and C320.
    Play({
        {Mouse(true, {100, 100}), ""},  // outside the filter
        {MouseTo({150, 120}), ""},
        {Mouse(false, {200, 140}), "M ended S0,0 P0,0 C200,140"},
        {Mouse(true, {300, 100}), "M began S300,100 P300,100 C300,100; M pressed S300,100 P300,100 C300,100"},
        {Mouse(false, {320, 100}), "M ended S300,100 P300,100 C320,100"},
    });
}

TEST_F(FingerSharing, IntegratorHandsOutTheObserversForTheDevice) {
    SceneObject* o = SceneObject::Create("Input");
    auto* mouse = o->AddComponent<MouseSwipeObserver>();
    auto* first = o->AddComponent<MultiTouchSwipeObserver>();
    auto* second = o->AddComponent<MultiTouchSwipeObserver>();
    auto* integrator = o->AddComponent<InputIntegrator>();
    integrator->set_mouseSwipe(mouse);
    integrator->set_firstTouchSwipe(first);
    integrator->set_secondTouchSwipe(second);
    // No frame has been stepped yet, so adding the component is enough to make it the instance.
    ASSERT_EQ(BaseInputIntegrator::instance(), integrator);

    ASSERT_TRUE(engine::Input::touchSupported());  // the mouse plays a finger
    EXPECT_EQ(integrator->GetFirstSwipeObserver(), first);
    EXPECT_EQ(integrator->GetSecondSwipeObserver(), second);
    // With neither a touch screen nor a simulated finger, the mouse observer serves as both the
    // first and the second.
    engine::Input::set_simulateTouchWithMouse(false);
    EXPECT_EQ(integrator->GetFirstSwipeObserver(), mouse);
    EXPECT_EQ(integrator->GetSecondSwipeObserver(), mouse);
    // The setting is global, so it is put back to the value the test found.
    engine::Input::set_simulateTouchWithMouse(true);

    // The newest integrator takes over as the instance. Destroying it leaves none, since the
    // earlier one does not step back in although it still exists.
    auto* later = SceneObject::Create("Later")->AddComponent<InputIntegrator>();
    EXPECT_EQ(BaseInputIntegrator::instance(), later);
    engine::DestroyImmediate(later->sceneObject());
    EXPECT_EQ(BaseInputIntegrator::instance(), nullptr);
}

}  // namespace
}  // namespace morvella::inputtest
