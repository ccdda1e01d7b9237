/*
 * Checks how the click, swipe, flick and horizontal drag observers turn pointer events on one
 * interface object into events of their own. The fixture puts the first three on a full-screen pad
 * and journals what they publish, in screen pixels. Tests either script single frames with Play or
 * run a whole timed stroke with Stroke, where the length of a frame decides the speed. The
 * observers share the pad, so one press reaches them all and the order of entries within a frame
 * is checked as well.
 */
#include <gtest/gtest.h>

#include "GestureTestSupport.h"
#include "core/input/HorizontalDragOnUI.h"
#include "core/input/UIClickObserver.h"
#include "core/input/UIFlickObserver.h"
#include "core/input/UISwipeObserver.h"
#include "engine/scene/Objects.h"
#include "engine/ui/UI.h"

namespace morvella::inputtest {
namespace {

using Common::UI::UIClickObserver;
using Common::UI::UIFlickObserver;
using Common::UI::UISwipeObserver;
using engine::SceneObject;

/// A full-screen interface object carrying the three observers, as the stage HUD has it.
class UIObservers : public GestureTest {
protected:
    UIObservers() {
        events = SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        SceneObject* root = SceneObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::CanvasScaler>();
        root->AddComponent<engine::Canvas>();
        pad = SceneObject::Create("Pad", &root->transform());
        auto* rt = pad->AddComponent<engine::RectTransform>();
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({1, 1});
        rt->set_sizeDelta({0, 0});
        // The image is what the pointer hits; the observers sit on the same object and receive its
        // events.
        pad->AddComponent<engine::Image>();
        click = pad->AddComponent<UIClickObserver>();
        swipe = pad->AddComponent<UISwipeObserver>();
        flick = pad->AddComponent<UIFlickObserver>();
        click->down()
            .Subscribe([this](const engine::PointerEventData& d) { journal.Add("down " + P(d.position)); })
            .AddTo(click);
        click->up()
            .Subscribe([this](const engine::PointerEventData& d) { journal.Add("up " + P(d.position)); })
            .AddTo(click);
        click->click()
            .Subscribe([this](const engine::PointerEventData& d) { journal.Add("click " + P(d.position)); })
            .AddTo(click);
        swipe->begun()
            .Subscribe([this](UISwipeObserver* s) { journal.Add("begun " + Positions(*s)); })
            .AddTo(swipe);
        swipe->recognized()
            .Subscribe([this](UISwipeObserver* s) { journal.Add("recognized " + Positions(*s)); })
            .AddTo(swipe);
        swipe->ended()
            .Subscribe([this](UISwipeObserver* s) { journal.Add("ended " + Positions(*s)); })
            .AddTo(swipe);
        flick->recognized()
            .Subscribe([this](UIFlickObserver* f) {
                // Rounding keeps the text free of the small errors that adding up frame times
                // brings.
                journal.Add(fmt::format("flick {:.1f} in {:.2f}", f->screenFlickVector().magnitude(),
                                        f->screenFlickTime()));
            })
            .AddTo(flick);
        harness.Step();
    }
    // The order here is S, P, C, while the swipe data of the other gesture tests prints S, C, P.
    static std::string Positions(const UISwipeObserver& s) {
        return "S" + P(s.startScreenPosition()) + " P" + P(s.prevScreenPosition()) + " C" +
               P(s.screenPosition());
    }
    /// Presses finger 1 at `from`, then moves it `step` pixels a frame, lifting it with the last
    /// move, every frame `seconds` long; answers the journal of the whole stroke.
    std::string Stroke(Vector2 from, Vector2 step, int moves, double seconds) {
        // A stroke takes moves + 2 frames: the press, the moves with the lift in the last of them,
        // and one idle frame so that late events still reach the journal. From 20,300 with 7 moves
        // of 25 pixels it lifts at 195,300.
        engine::InputInjector::Touch(1, TouchPhase::Began, from);
        harness.Step(1, seconds);
        for (int i = 1; i <= moves; ++i) {
            engine::InputInjector::Touch(1, i == moves ? TouchPhase::Ended : TouchPhase::Moved,
                                         from + step * static_cast<float>(i));
            harness.Step(1, seconds);
        }
        harness.Step(1, seconds);
        return journal.Take();
    }

    engine::EventSystem* events;
    SceneObject* pad;
    UIClickObserver* click;
    UISwipeObserver* swipe;
    UIFlickObserver* flick;
};

// The pointer ends about 9 pixels from the press, and that starts no drag: the swipe stays silent
// and the flick takes no samples. The event record follows the held pointer even in frames that
// publish nothing, and keeps its last position after the lift.
TEST_F(UIObservers, PressWithinTheDragThresholdIsAClickAndEvFollowsTheHeldPointer) {
    Play({
        {Touch(1, TouchPhase::Began, {100, 100}), "down 100,100"},
        {Touch(1, TouchPhase::Moved, {105, 103}), ""},
    });
    EXPECT_EQ(click->ev().position, Vector2(105, 103)) << "the live record, not a copy of the press";
    EXPECT_EQ(click->ev().pressPosition, Vector2(100, 100));
    Play({
        {Touch(1, TouchPhase::Moved, {107, 103}), ""},
        {Touch(1, TouchPhase::Ended, {108, 104}), "up 108,104; click 108,104"},
        {nullptr, ""},
    });
    EXPECT_EQ(click->ev().position, Vector2(108, 104)) << "as it was at the release";
    EXPECT_EQ(flick->sampleCount(), 0);
}

// The swipe starts where the drag is first noticed, at 140,100, not at the press point. While the
// pointer is held each frame recognises it again, with Prev being the last frame's point. The lift
// gives up, click and ended in that order, with no further recognition; the click comes despite
// the long drag because the pointer is released on the object it pressed.
TEST_F(UIObservers, SwipeIsRecognisedEveryFrameWhileHeldEvenAtRest) {
    Play({
        {Touch(1, TouchPhase::Began, {100, 100}), "down 100,100"},
        {Touch(1, TouchPhase::Moved, {140, 100}),
         "begun S140,100 P140,100 C140,100; recognized S140,100 P140,100 C140,100"},
        {nullptr, "recognized S140,100 P140,100 C140,100"},
        {nullptr, "recognized S140,100 P140,100 C140,100"},
        {Touch(1, TouchPhase::Moved, {160, 120}), "recognized S140,100 P140,100 C160,120"},
        {Touch(1, TouchPhase::Ended, {160, 120}),
         "up 160,120; click 160,120; ended S140,100 P160,120 C160,120"},
        {nullptr, ""},
    });
}

// The first move only sets the starting sample, so 7 moves of 25 pixels count as 6 steps: 150
// pixels in 6 x 0.05 = 0.3 seconds. Five moves give exactly 100 pixels, which isn't enough. In the
// long quick drag 186 pixels are 62 steps of 3, taking 62 x 0.005 = 0.31 seconds; the whole drag
// would be too slow.
TEST_F(UIObservers, FlickNeedsAQuickLongStrokeOverTheLatestSamples) {
    struct Case {
        const char* name;
        Vector2 step;
        int moves;
        double seconds;
        std::string flick;
    };
    // Samples run from the first drag event (the first move, past the threshold) to the lift.
    const Case cases[] = {
        {"150 px in 0.3 s", {25, 0}, 7, 0.05, "flick 150.0 in 0.30"},
        {"150 px in 0.6 s", {12.5f, 0}, 13, 0.05, ""},
        {"exactly 100 px in 0.2 s", {25, 0}, 5, 0.05, ""},
        {"diagonal 150 px in 0.3 s", {15, 20}, 7, 0.05, "flick 150.0 in 0.30"},
        // 117 samples over 0.58 s: only the latest 64 (0.31 s, 186 px) count.
        {"long drag, latest 64 quick", {3, 0}, 120, 0.005, "flick 186.0 in 0.31"},
        // The latest 64 span 0.62 s.
        {"long drag, latest 64 slow", {3, 0}, 120, 0.01, ""},
    };
    for (const Case& c : cases) {
        std::string log = Stroke({20, 300}, c.step, c.moves, c.seconds);
        std::string flicks;
        // Each flick entry is cut out up to its semicolon. For the last entry find returns npos,
        // and substr then stops at the end of the text. Two flicks in one stroke would be joined
        // and fail the comparison.
        for (size_t at = log.find("flick"); at != std::string::npos; at = log.find("flick", at + 1))
            flicks += log.substr(at, log.find(';', at) - at);
        EXPECT_EQ(flicks, c.flick) << c.name;
        // Left-over samples would count towards the next case's distance and time.
        EXPECT_EQ(flick->sampleCount(), 0) << c.name << ": samples dropped after every drag";
    }
}

// Thirty steps of 1/60 and 25 of 1/50 both last half a second, where the smallest rounding error
// decides. Differences between times round differently as the clock grows, so the same stroke is
// repeated a minute later and must give the same journal, whichever way the limit falls.
TEST_F(UIObservers, AStrokeAMinuteLaterFlicksOrNotAlike) {
    struct Case {
        const char* name;
        int moves;
        double seconds;
    };
    // Samples span (moves - 1) frames; the first two end right at the half-second limit.
    const Case cases[] = {
        {"30 frames of 1/60 s", 31, 1.0 / 60.0},
        {"25 frames of 1/50 s", 26, 1.0 / 50.0},
        {"20 frames of 1/60 s", 21, 1.0 / 60.0},
    };
    for (const Case& c : cases) {
        const std::string now = Stroke({20, 300}, {10, 0}, c.moves, c.seconds);
        harness.Step(60, 1.0);  // a minute on
        EXPECT_EQ(Stroke({20, 300}, {10, 0}, c.moves, c.seconds), now) << c.name;
    }
    // Two empty journals would be equal as well, so this makes sure a stroke inside the limit does
    // flick: 20 steps of 10 pixels in 20 / 60 = 0.33 seconds.
    EXPECT_NE(Stroke({20, 300}, {10, 0}, 21, 1.0 / 60.0).find("flick 200.0 in 0.33"), std::string::npos);
}

TEST_F(UIObservers, SwitchedOffMidDragNothingOfThatDragComesLater) {
    auto* drag = pad->AddComponent<HorizontalDragOnUI>();
    int drags = 0;
    drag->onDrag().AddListener([&](const Vector2&) { ++drags; });
    harness.Step();
    engine::InputInjector::Touch(1, TouchPhase::Began, {100, 100});
    harness.Step();
    engine::InputInjector::Touch(1, TouchPhase::Moved, {150, 100});
    harness.Step();
    // If no drag were under way here, the silence checked below would prove nothing.
    ASSERT_TRUE(swipe->isPressed() && drag->isDragging() && click->pressed());
    for (engine::Component* c : std::initializer_list<engine::Component*>{click, swipe, flick, drag})
        c->set_enabled(false);
    harness.Step();
    EXPECT_FALSE(swipe->isPressed() || drag->isDragging() || click->pressed());
    // Drops what the drag published up to and including the switching off, so that only later
    // events count.
    journal.Take();
    // The finger is still down at this point: the observers come back in the middle of a press
    // they must ignore.
    for (engine::Component* c : std::initializer_list<engine::Component*>{click, swipe, flick, drag})
        c->set_enabled(true);
    drags = 0;
    // The rest of the old drag: quick and long enough for a flick.
    engine::InputInjector::Touch(1, TouchPhase::Moved, {250, 100});
    harness.Step();
    engine::InputInjector::Touch(1, TouchPhase::Ended, {350, 100});
    harness.Step();
    EXPECT_EQ(journal.Take(), "");
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(click->ev().position, Vector2(150, 100)) << "kept from when it was switched off";

    // A new press works in full again, so the observers ignore just the rest of the old drag and
    // don't stay silent for good.
    std::string next = Stroke({100, 100}, {25, 0}, 7, 0.05);
    EXPECT_NE(next.find("begun"), std::string::npos) << next;
    EXPECT_NE(next.find("flick 150.0"), std::string::npos) << next;
}

// All types see the same path: press at 100,480, move to 130,480, rest, move to 150,485. Delta
// measures from the frame before, so the last step is 20,5; Downed measures from the press, giving
// 50,5. The vertical part is kept in both. Each type publishes once per held drag frame, even at
// rest, and the lift adds nothing.
TEST_F(UIObservers, HorizontalDragVectorsAndCursor) {
    SceneObject* cursorObject = SceneObject::Create("Cursor", &pad->transform());
    cursorObject->AddComponent<engine::RectTransform>()->set_sizeDelta({20, 20});
    auto* cursor = cursorObject->AddComponent<engine::Image>();
    // The cursor lies under the pointer during a drag, and as a target it could take hits meant
    // for the pad.
    cursor->set_raycastTarget(false);
    auto* drag = pad->AddComponent<HorizontalDragOnUI>();
    drag->set_cursorImg(cursor);
    std::string vectors;
    drag->onDrag().AddListener([&](const Vector2& v) { vectors += (vectors.empty() ? "" : "; ") + P(v); });
    harness.Step();
    EXPECT_FALSE(cursorObject->activeSelf()) << "hidden from the first frame";

    auto cursorAt = [&] {
        Vector2 corners[4];
        cursorObject->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
        // Corners 0 and 2 are opposite each other, so their mean is the centre of the cursor.
        return P((corners[0] + corners[2]) * 0.5f);
    };
    struct Case {
        HorizontalDragOnUI::DiffType type;
        std::string vectors;
    };
    const Case cases[] = {
        {HorizontalDragOnUI::DiffType::Delta, "30,0; 0,0; 20,5"},
        {HorizontalDragOnUI::DiffType::Downed, "30,0; 30,0; 50,5"},
        {HorizontalDragOnUI::DiffType::Center, "0,0; 0,0; 0,0"},
    };
    for (const Case& c : cases) {
        drag->set_diffType(c.type);
        // One listener serves all the cases and keeps appending, so the text must be emptied
        // before each.
        vectors.clear();
        const std::string name = "type " + std::to_string(static_cast<int>(c.type));
        engine::InputInjector::Touch(1, TouchPhase::Began, {100, 480});
        harness.Step();
        EXPECT_FALSE(cursorObject->activeSelf()) << name << ": no drag yet";
        engine::InputInjector::Touch(1, TouchPhase::Moved, {130, 480});
        harness.Step();
        EXPECT_TRUE(cursorObject->activeSelf()) << name;
        // This is the press point, not the place where the drag was noticed.
        EXPECT_EQ(P(drag->positionAtDowned()), "100,480") << name;
        harness.Step();  // at rest
        engine::InputInjector::Touch(1, TouchPhase::Moved, {150, 485});
        harness.Step();
        EXPECT_EQ(cursorAt(), "150,485") << name << ": the cursor sits under the pointer";
        engine::InputInjector::Touch(1, TouchPhase::Ended, {150, 485});
        harness.Step();
        harness.Step();
        EXPECT_EQ(vectors, c.vectors) << name;
        EXPECT_FALSE(cursorObject->activeSelf() || drag->isDragging()) << name;
    }
}

}  // namespace
}  // namespace morvella::inputtest
