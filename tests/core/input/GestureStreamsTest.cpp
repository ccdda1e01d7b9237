/*
 * Feeds scripted finger, mouse and wheel input to the swipe, slide, tap and zoom sources and
 * checks, frame by frame, which events they publish. A test puts its source on a scene object,
 * subscribes the source's streams to the shared journal and runs one empty frame before the script
 * begins. Play then steps the harness once per row and empties the journal, so an event that comes
 * a frame early or late fails its row. Positions are in world units: screen 370,480 lies 100
 * pixels right of the origin and reads 1,0.
 */
#include <gtest/gtest.h>

#include "GestureTestSupport.h"
#include "core/input/MouseSwipeEventProvider.h"
#include "core/input/PinchZoomEventProvider.h"
#include "core/input/ScrollZoomEventProvider.h"
#include "core/input/SlideEventProvider.h"
#include "core/input/TapEventProvider.h"
#include "core/input/TouchSwipeObserver.h"
#include "engine/scene/Objects.h"
#include "engine/ui/UI.h"

namespace morvella::inputtest {
namespace {

using engine::SceneObject;

// The journal is emptied only after a scripted row has been stepped, so anything published while a
// test is still setting up would show in its first row. Entries are compared as literal text, in
// publishing order.
class GestureStreams : public GestureTest {
protected:
    /// Writes a swipe source's streams to the journal.
    void Watch(ISwipeEventProvider& source, engine::Component* owner) {
        source.StartSwipe().Subscribe([this](Vector2 p) { journal.Add("start " + P(p)); }).AddTo(owner);
        source.Swipe()
            .Subscribe([this](const SwipeEventData& d) { journal.Add("swipe " + P(d)); })
            .AddTo(owner);
        source.EndSwipe()
            .Subscribe([this](const SwipeEventData& d) { journal.Add("end " + P(d)); })
            .AddTo(owner);
    }
    void Watch(IZoomEventProvider& source, engine::Component* owner) {
        source.zoomBegun().Subscribe([this] { journal.Add("begun"); }).AddTo(owner);
        // A zoom of 0 is written too, which lets the scripts tell a pinch that is held still from
        // one that publishes nothing.
        source.zoom()
            .Subscribe(
                [this](const ZoomEventData& d) { journal.Add("zoom " + F(d.zoom) + " at " + P(d.position)); })
            .AddTo(owner);
        source.zoomEnded().Subscribe([this] { journal.Add("ended"); }).AddTo(owner);
    }

    // Without an event system this source still swipes, as the first two tests show; the mouse
    // source behaves differently and then never starts a swipe.
    TouchSwipeObserver* MakeTouchSwipe(engine::EventSystem* events = nullptr) {
        auto* source = SceneObject::Create("TouchSwipe")->AddComponent<TouchSwipeObserver>();
        source->set_targetCamera(camera);
        source->set_higherEventSystem(events);
        Watch(*source, source);
        return source;
    }
    MouseSwipeEventProvider* MakeMouseSwipe(engine::EventSystem* events) {
        auto* source = SceneObject::Create("MouseSwipe")->AddComponent<MouseSwipeEventProvider>();
        source->set_targetCamera(camera);
        source->set_higherEventSystem(events);
        Watch(*source, source);
        return source;
    }
    engine::EventSystem* MakeEventSystem() {
        return SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    /// A full-screen overlay canvas with one image that takes hits.
    engine::Image* MakeCover() {
        SceneObject* root = SceneObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::CanvasScaler>();
        root->AddComponent<engine::Canvas>();
        SceneObject* cover = SceneObject::Create("Cover", &root->transform());
        auto* rt = cover->AddComponent<engine::RectTransform>();
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({1, 1});
        // With the anchors at the parent's corners, a zero size delta makes the image exactly as
        // large as the canvas.
        rt->set_sizeDelta({0, 0});
        return cover->AddComponent<engine::Image>();
    }
};

// Prev trails Current by one frame: the move to 470 gives C2,0 P1,0, and the resting frame after
// it brings Prev up to 2,0. The end comes one frame after the lift and repeats the last step's
// data, so it still carries P2,0 although Current is 2,1.
TEST_F(GestureStreams, FingerSwipeFrameByFrame) {
    MakeTouchSwipe();
    harness.Step();
    Play({
        {Touch(1, TouchPhase::Began, {370, 480}), "start 1,0; swipe S1,0 C1,0 P1,0"},
        {Touch(1, TouchPhase::Moved, {470, 480}), "swipe S1,0 C2,0 P1,0"},
        {nullptr, "swipe S1,0 C2,0 P2,0"},
        {Touch(1, TouchPhase::Ended, {470, 580}), "swipe S1,0 C2,1 P2,0"},  // the lifting frame still steps
        {nullptr, "end S1,0 C2,1 P2,0"},
        {nullptr, ""},
    });
}

// The end is published in the frame the second finger lands, with the first finger's data. Being
// the only finger left is not enough to start again: finger 1 moves and lifts silently, and only
// finger 3, beginning with no other finger down, starts a swipe.
TEST_F(GestureStreams, SecondFingerEndsTheSwipeUntilOneFingerBeginsAlone) {
    MakeTouchSwipe();
    harness.Step();
    Play({
        {Touch(1, TouchPhase::Began, {270, 480}), "start 0,0; swipe S0,0 C0,0 P0,0"},
        {Touch(2, TouchPhase::Began, {370, 480}), "end S0,0 C0,0 P0,0"},
        {Touch(2, TouchPhase::Ended, {370, 480}), ""},
        {Touch(1, TouchPhase::Moved, {170, 480}), ""},  // alone again, but not beginning
        {Touch(1, TouchPhase::Ended, {170, 480}), ""},
        {Touch(3, TouchPhase::Began, {470, 480}), "start 2,0; swipe S2,0 C2,0 P2,0"},
    });
}

// The narrowed image ends at x 270, so the press at 100 lands on the button and the one at 470
// misses it. That second press both clears the selection and starts a swipe in one frame, so the
// selection must be gone by the time the source looks at it.
TEST_F(GestureStreams, FingerSwipeWaitsWhileTheInterfaceHasASelection) {
    engine::EventSystem* events = MakeEventSystem();
    engine::Image* cover = MakeCover();
    // A selectable control under the left half: a press there selects it.
    cover->sceneObject()->GetComponent<engine::RectTransform>()->set_anchorMax({0.5f, 1});
    cover->sceneObject()->AddComponent<engine::Button>();
    MakeTouchSwipe(events);
    harness.Step();
    Play({
        {Touch(1, TouchPhase::Began, {100, 480}), ""},
        {Touch(1, TouchPhase::Ended, {100, 480}), ""},
        {nullptr, ""},
    });
    // The selection outlives the release. Without this check the silent rows above could have
    // another cause, and the next press would have nothing to clear.
    EXPECT_EQ(events->currentSelectedGameObject(), cover->sceneObject());
    Play({{Touch(1, TouchPhase::Began, {470, 480}),
           "start 2,0; swipe S2,0 C2,0 P2,0"}});  // beside it: deselects
}

// Unlike a finger, the mouse ends its swipe in the very frame of the release. Current is then the
// release point, (570 - 270) / 100 = 3, and Prev is the point of the frame before, 2.
TEST_F(GestureStreams, MouseSwipeAndRelease) {
    MakeMouseSwipe(MakeEventSystem());
    harness.Step();
    Play({
        {Mouse(true, {370, 480}), "start 1,0; swipe S1,0 C1,0 P1,0"},
        {MouseTo({470, 480}), "swipe S1,0 C2,0 P1,0"},
        {Mouse(false, {570, 480}), "end S1,0 C3,0 P2,0"},  // no step in the frame of the release
        {nullptr, ""},
    });
}

// A subscriber to the end stream can't count on a start having come first: both cases publish an
// end with no start or swipe before it.
TEST_F(GestureStreams, MouseReleaseWithoutASwipeStillEnds) {
    struct Case {
        const char* name;
        bool eventSystem, cover;
    };
    for (const Case& c :
         {Case{"no event system", false, false}, Case{"press over the interface", true, true}}) {
        // The case without an event system has to run first, because the loop doesn't remove the
        // one that the second case creates.
        engine::EventSystem* events = c.eventSystem ? MakeEventSystem() : nullptr;
        if (c.cover) MakeCover();
        auto* source = MakeMouseSwipe(events);
        harness.Step();
        Play(
            {
                {Mouse(true, {370, 480}), ""},
                {MouseTo({470, 480}), ""},
                // Prev and Current: what the last gesture left (zero), then the release point.
                {Mouse(false, {570, 480}), "end S0,0 C3,0 P0,0"},
            },
            c.name);
        // A source left alive would write to the same journal during the next case. A new one also
        // has zero Start and Prev, which the expected end relies on.
        engine::DestroyImmediate(source->sceneObject());
    }
}

// The tap is published on the press, in the same frame as the start of the slide, and the release
// adds none. The slide repeats each frame while the button is held, even at rest; the release
// frame gives only the end, at the release point: (570 - 270) / 100 = 3 and (380 - 480) / 100 =
// -1.
TEST_F(GestureStreams, SlideAndTap) {
    SceneObject* o = SceneObject::Create("Mouse");
    auto* slide = o->AddComponent<SlideEventProvider>();
    auto* tap = o->AddComponent<TapEventProvider>();
    slide->set_targetCamera(camera);
    tap->set_targetCamera(camera);
    slide->StartSlide().Subscribe([this](Vector2 p) { journal.Add("start " + P(p)); }).AddTo(slide);
    slide->Slide()
        .Subscribe(
            [this](const SlideEventData& d) { journal.Add("slide " + P(d.Start) + " " + P(d.Current)); })
        .AddTo(slide);
    slide->EndSlide()
        .Subscribe([this](const SlideEventData& d) { journal.Add("end " + P(d.Start) + " " + P(d.Current)); })
        .AddTo(slide);
    tap->Tap().Subscribe([this](const TapEventData& d) { journal.Add("tap " + P(d.Point)); }).AddTo(slide);
    harness.Step();
    Play({
        {Mouse(true, {370, 580}), "start 1,1; slide 1,1 1,1; tap 1,1"},
        {MouseTo({470, 580}), "slide 1,1 2,1"},
        {nullptr, "slide 1,1 2,1"},
        {Mouse(false, {570, 380}), "end 1,1 3,-1"},
        {nullptr, ""},
        {Mouse(true, {270, 480}), "start 0,0; slide 0,0 0,0; tap 0,0"},
    });
}

// The fingers go from 100 to 154 pixels apart. That is 54 raw, 54 / 540 = 0.1 of the screen width,
// and 54 / 100 = 0.54 of the distance before the move. Zoom is the change since the last frame,
// not since the begin, so the later rows read 0 although the fingers stay 154 apart.
TEST_F(GestureStreams, PinchInEachUnitWithItsAnchorFixedAtTheBegin) {
    struct Case {
        PinchZoomEventProvider::Movement units;
        const char* apart;  // the fingers' distance grows by 54 pixels, a tenth of the width
    };
    const Case cases[] = {
        {PinchZoomEventProvider::Movement::RawPixels, "54"},
        {PinchZoomEventProvider::Movement::NormalizedOnScreen, "0.1"},
        {PinchZoomEventProvider::Movement::NormalizedOnValue, "0.54"},
    };
    for (const Case& c : cases) {
        auto* pinch = SceneObject::Create("Pinch")->AddComponent<PinchZoomEventProvider>();
        pinch->set_targetCamera(camera);
        pinch->set_PinchMovement(c.units);
        Watch(*pinch, pinch);
        harness.Step();
        const std::string name = "units " + std::to_string(static_cast<int>(c.units));
        Play(
            {
                {[] {
                     // The midpoint is 370,580, which is world 1,1.
                     engine::InputInjector::Touch(1, TouchPhase::Began, {320, 580});
                     engine::InputInjector::Touch(2, TouchPhase::Began, {420, 580});
                 },
                 "begun; zoom 0 at 1,1"},
                {[] {
                     engine::InputInjector::Touch(1, TouchPhase::Moved, {293, 580});
                     engine::InputInjector::Touch(2, TouchPhase::Moved, {447, 580});
                 },
                 std::string("zoom ") + c.apart + " at 1,1"},
                // Both move right: no zoom, and the anchor stays where the pinch began.
                {[] {
                     // The midpoint is now 470,580, so an anchor that followed the fingers would
                     // read 2,1.
                     engine::InputInjector::Touch(1, TouchPhase::Moved, {393, 580});
                     engine::InputInjector::Touch(2, TouchPhase::Moved, {547, 580});
                 },
                 "zoom 0 at 1,1"},
                {Touch(2, TouchPhase::Ended, {547, 580}), "zoom 0 at 1,1"},
                {nullptr, "ended"},
                {Touch(1, TouchPhase::Ended, {393, 580}), ""},
            },
            name);
        engine::DestroyImmediate(pinch->sceneObject());
    }
}

// With no camera two fingers publish nothing. Once it is set, the pinch begins on a mere move,
// with no finger beginning, and its first zoom is already 20: the distance of 100 from the frame
// before counts. The anchor is the midpoint at the begin, (320 + 440) / 2 = 380, hence 1.1.
TEST_F(GestureStreams, PinchNeedsItsCameraAndWritesItsDebugLine) {
    auto* pinch = SceneObject::Create("Pinch")->AddComponent<PinchZoomEventProvider>();
    Watch(*pinch, pinch);
    harness.Step();
    Play({{[] {
               engine::InputInjector::Touch(1, TouchPhase::Began, {320, 580});
               engine::InputInjector::Touch(2, TouchPhase::Began, {420, 580});
           },
           ""}});

    pinch->set_targetCamera(camera);
    pinch->set_PinchMovement(PinchZoomEventProvider::Movement::RawPixels);
    auto* label = SceneObject::Create("Label")->AddComponent<engine::Text>();
    pinch->set_debugLabel(label);
    pinch->set_showDebugInfo(true);
    Play({{[] {
               engine::InputInjector::Touch(2, TouchPhase::Moved, {440, 580});
           },
           "begun; zoom 20 at 1.1,1"}});
    EXPECT_EQ(label->text(), "[prev] 100 [current] 120 [delta] 20");
}

// One notch counts as 0.1 on the axis. The threshold applies to the size of the turn and the sign
// is kept, so a turn back zooms by -0.1. An idle frame publishes nothing.
TEST_F(GestureStreams, WheelZoomsPastItsStrictThreshold) {
    auto* wheel = SceneObject::Create("Wheel")->AddComponent<ScrollZoomEventProvider>();
    wheel->set_targetCamera(camera);
    Watch(*wheel, wheel);
    harness.Step();
    auto turn = [](float notches) {
        // The notches are captured by value because Play runs this after turn has returned. The
        // pointer is moved in the same frame, since the zoom is published at its position.
        return [=] {
            engine::InputInjector::MouseMove({370, 580});
            engine::InputInjector::MouseWheel({0, notches});
        };
    };
    Play({
        {turn(0.5f), ""},  // axis 0.05: not past 0.05
        {turn(1), "zoom 0.1 at 1,1"},
        {turn(-1), "zoom -0.1 at 1,1"},
        {nullptr, ""},
    });
}

}  // namespace
}  // namespace morvella::inputtest
