/*
 * Creates an input rig from a data template and checks that its references and settings took
 * effect. The sources are fetched from named children and write to one journal while touches,
 * wheel turns and a mouse press are played. As they all see the same input, a row shows both which
 * of them react and which stay silent.
 */
#include <gtest/gtest.h>

#include "GestureTestSupport.h"
#include "core/input/InputIntegrator.h"
#include "core/input/MouseSwipeObserver.h"
#include "core/input/MultiTouchSwipeObserver.h"
#include "core/input/PinchZoomEventProvider.h"
#include "core/input/ScrollZoomEventProvider.h"
#include "core/input/TouchSwipeObserver.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Template.h"

namespace morvella::inputtest {
namespace {

using engine::SceneObject;

// The sources read from data, as a map's camera rig places them: references and settings
// come through their field lists.
TEST_F(GestureTest, RigFromDataWorksAsWritten) {
    SceneObject* rig = engine::Instantiate(engine::Assets::Get<engine::Template>("input/MapInputRig"));
    ASSERT_NE(rig, nullptr);
    engine::Transform& t = rig->transform();
    // The names must match the children in the template, and each component is then found by its
    // type.
    auto* pan = t.Find("Pan")->sceneObject()->GetComponent<TouchSwipeObserver>();
    auto* pinch = t.Find("Pinch")->sceneObject()->GetComponent<PinchZoomEventProvider>();
    auto* wheel = t.Find("Wheel")->sceneObject()->GetComponent<ScrollZoomEventProvider>();
    auto* finger = t.Find("Finger")->sceneObject()->GetComponent<Common::Inputs::MultiTouchSwipeObserver>();
    auto* mouse = t.Find("Mouse")->sceneObject()->GetComponent<Common::Inputs::MouseSwipeObserver>();
    auto* integrator = t.Find("Integrator")->sceneObject()->GetComponent<InputIntegrator>();
    ASSERT_TRUE(pan && pinch && wheel && finger && mouse && integrator);
    // The camera has to be the rig's own child, not the one the fixture made.
    EXPECT_EQ(pan->targetCamera(), t.Find("Camera")->sceneObject()->GetComponent<engine::Camera>());
    EXPECT_EQ(integrator->GetFirstSwipeObserver(), finger);

    // Only some streams are journalled. The pan writes just its start, so its later steps and its
    // end leave no trace in the rows below.
    pan->StartSwipe().Subscribe([this](Vector2 p) { journal.Add("pan " + P(p)); }).AddTo(pan);
    pinch->zoom()
        .Subscribe([this](const ZoomEventData& d) { journal.Add("pinch " + F(d.zoom)); })
        .AddTo(pinch);
    wheel->zoom()
        .Subscribe([this](const ZoomEventData& d) { journal.Add("wheel " + F(d.zoom)); })
        .AddTo(wheel);
    finger->GetBeganObservable().Subscribe([this] { journal.Add("finger"); }).AddTo(finger);
    mouse->GetBeganObservable().Subscribe([this] { journal.Add("right button"); }).AddTo(mouse);
    harness.Step();
    // The second finger lands 300 pixels from the first and moves to 320, which gives the zoom of
    // 20. It also passes the filter that held back finger 1.
    Play({
        {Touch(1, TouchPhase::Began, {170, 480}), "pan -1,0"},  // left half: outside the finger's filter
        {Touch(2, TouchPhase::Began, {470, 480}), "finger; pinch 0"},
        {Touch(2, TouchPhase::Moved, {490, 480}), "pinch 20"},  // in pixels
        {[] {
             // The pinch still publishes in the frame both fingers lift, with no change in
             // distance.
             engine::InputInjector::Touch(1, TouchPhase::Ended, {170, 480});
             engine::InputInjector::Touch(2, TouchPhase::Ended, {490, 480});
         },
         "pinch 0"},
        {[] {
             engine::InputInjector::MouseWheel({0, 1});
         },
         ""},  // 0.1: within 0.2
        {[] {
             // Three notches make 0.3, past the rig's threshold of 0.2, and the whole 0.3 is
             // published, not just the excess.
             engine::InputInjector::MouseWheel({0, 3});
         },
         "wheel 0.3"},
        {[] {
             // The press lies in the left half, so the limit on the finger observer doesn't apply
             // to the mouse one.
             engine::InputInjector::MouseButton(1, true, {10, 10});
         },
         "right button"},
    });
}

}  // namespace
}  // namespace morvella::inputtest
