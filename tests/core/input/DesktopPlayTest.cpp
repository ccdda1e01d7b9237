/*
 * Feeds mouse and Ctrl input to the touch consumers frame by frame and compares what each reports.
 * The fixture's constructor builds a swipe observer, a pinch provider and two finger observers,
 * whose subscriptions write to three journals. Run then performs a row's input, steps one frame
 * and takes the text out of each journal, so a row lists just what its own frame produced.
 */
#include <gtest/gtest.h>

#include "GestureTestSupport.h"
#include "core/input/MultiTouchSwipeObserver.h"
#include "core/input/PinchZoomEventProvider.h"
#include "core/input/TouchSwipeObserver.h"

namespace morvella::inputtest {
namespace {

using Common::Inputs::MultiTouchSwipeObserver;
using engine::KeyCode;
using engine::SceneObject;

// Without a touch screen the mouse plays the fingers: the touch-only consumers follow a mouse
// drag, and a Ctrl-drag pinches about the point where Ctrl went down.
class DesktopPlay : public GestureTest {
protected:
    DesktopPlay() {
        auto* swipe = SceneObject::Create("Swipe")->AddComponent<TouchSwipeObserver>();
        swipe->set_targetCamera(camera);
        swipe->StartSwipe().Subscribe([this](Vector2 p) { swipes.Add("start " + P(p)); }).AddTo(swipe);
        swipe->Swipe()
            .Subscribe([this](const SwipeEventData& d) { swipes.Add("swipe " + P(d.Current)); })
            .AddTo(swipe);
        swipe->EndSwipe()
            .Subscribe([this](const SwipeEventData& d) { swipes.Add("end " + P(d.Current)); })
            .AddTo(swipe);

        auto* pinch = SceneObject::Create("Pinch")->AddComponent<PinchZoomEventProvider>();
        pinch->set_targetCamera(camera);
        pinch->zoomBegun().Subscribe([this] { zooms.Add("begun"); }).AddTo(pinch);
        pinch->zoom()
            .Subscribe(
                [this](const ZoomEventData& d) { zooms.Add("zoom " + F(d.zoom) + " at " + P(d.position)); })
            .AddTo(pinch);
        pinch->zoomEnded().Subscribe([this] { zooms.Add("ended"); }).AddTo(pinch);

        // A is created first and takes the first finger, which leaves the second one to B.
        for (const char* name : {"A", "B"}) {
            auto* finger = SceneObject::Create(name)->AddComponent<MultiTouchSwipeObserver>();
            std::string n = name;
            finger->GetBeganObservable()
                .Subscribe([this, n](const SwipeEventData_v2& d) {
                    fingers.Add(n + " began " + P(d.currentPosition));
                })
                .AddTo(finger);
            finger->GetPressedObservable()
                .Subscribe(
                    [this, n](const SwipeEventData_v2& d) { fingers.Add(n + " " + P(d.currentPosition)); })
                .AddTo(finger);
            finger->GetEndedObservable()
                .Subscribe([this, n](const SwipeEventData_v2&) { fingers.Add(n + " ended"); })
                .AddTo(finger);
        }
        harness.Step();
    }
    struct Row {
        // Run calls this without a check, so a frame with no input needs an empty lambda and not
        // nullptr. An empty expected string means that consumer must stay silent.
        std::function<void()> input;
        std::string swipe, zoom, finger;
    };
    void Run(const std::vector<Row>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].input();
            harness.Step();
            EXPECT_EQ(swipes.Take(), rows[i].swipe) << "frame " << i + 1;
            EXPECT_EQ(zooms.Take(), rows[i].zoom) << "frame " << i + 1;
            EXPECT_EQ(fingers.Take(), rows[i].finger) << "frame " << i + 1;
        }
    }
    Journal swipes, zooms, fingers;
};

TEST_F(DesktopPlay, MouseDragIsAFingerSwipe) {
    ASSERT_TRUE(engine::Input::touchSupported());
    // The camera maps screen 270,480 to world 0,0 with 100 pixels to a unit, so 370,530 becomes
    // 1,0.5. The finger observers report plain pixels.
    Run({
        {[&] {
             harness.MouseButton(0, true, {270, 480});
         },
         "start 0,0; swipe 0,0", "", "A began 270,480; A 270,480"},
        {[&] {
             harness.MouseMove({370, 530});
         },
         "swipe 1,0.5", "", "A 370,530"},
        {[&] {
             // The swipe still reports a move in the release frame and ends one frame later, while
             // the finger observer ends at once.
             harness.MouseButton(0, false, {420, 580});
         },
         "swipe 1.5,1", "", "A ended"},
        {[] {}, "end 1.5,1", "", ""},
    });
}

TEST_F(DesktopPlay, CtrlDragPinchesAboutWhereCtrlWentDown) {
    Run({
        {[&] {
             harness.MouseButton(0, true, {270, 480});
         },
         "start 0,0; swipe 0,0", "", "A began 270,480; A 270,480"},
        // Ctrl adds the mirrored finger: the swipe ends, the pinch begins, B takes the new finger.
        {[&] { harness.Key(KeyCode::LeftControl, true); }, "end 0,0", "begun; zoom 0 at 0,0",
         "A 270,480; B began 270,480; B 270,480"},
        {[&] {
             // The second finger mirrors the mouse about x 270: 50 pixels right puts B at 220. The
             // gap grows from 0 to 100 pixels, and 100 / 540, the screen width, is 0.185.
             harness.MouseMove({320, 480});
         },
         "", "zoom 0.185 at 0,0", "A 320,480; B 220,480"},  // apart: in
        {[&] {
             // The gap shrinks from 100 to 60 pixels and -40 / 540 is -0.074, so zoom is the
             // change since the last frame and not since the pinch began.
             harness.MouseMove({300, 480});
         },
         "", "zoom -0.074 at 0,0", "A 300,480; B 240,480"},  // together: out
        {[&] {
             // Both fingers end with the button, but the pinch reports one more zoom of 0 and ends
             // in the next frame.
             harness.MouseButton(0, false, {300, 480});
         },
         "", "zoom 0 at 0,0", "A ended; B ended"},
        {[&] { harness.Key(KeyCode::LeftControl, false); }, "", "ended", ""},
    });
}

}  // namespace
}  // namespace morvella::inputtest
