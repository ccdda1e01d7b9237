/*
 * Injects touches and mouse moves into a small canvas scene and checks which handler callbacks
 * come back and in what order. The recording components sit on the same object as an Image, which
 * is what hits land on, and append one entry per callback. The tests build a harness first, then
 * the scene, and step a frame after injecting input, because the event system acts on it while
 * frames run. The screen is 540 pixels wide against a canvas of 1080 units, so one unit is half a
 * pixel; injected positions are in pixels.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine {
namespace {

using morvella::testing::Harness;
using namespace uitest;

/// Writes every pointer event it gets as "kind x,y #id".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> events;
    // Turns the event data into text at once, so later changes to the same record cannot alter an
    // entry. The casts drop fractions: a y of 480.9 is noted as 480.
    void Note(const char* kind, const PointerEventData& d) {
        events.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(d.position.x)) + "," +
                         std::to_string(static_cast<int>(d.position.y)) + " #" + std::to_string(d.pointerId));
    }
    void OnPointerDown(PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(PointerEventData& d) override { Note("click", d); }
    void OnBeginDrag(PointerEventData& d) override { Note("begin", d); }
    void OnDrag(PointerEventData& d) override { Note("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Note("end", d); }
    // Cuts each entry before its first space, so "drag 270,490 #0" becomes "drag" and tests can
    // compare the order of callbacks without their positions.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const std::string& e : events) kinds.push_back(e.substr(0, e.find(' ')));
        return kinds;
    }
};

// Borrowed pointers into the scene that MakeScene builds; nothing here frees them.
struct Scene {
    Canvas* canvas;
    EventSystem* events;
    RectTransform* panel;
    Recorder* recorder;
};

/// A 400 x 400 unit panel in the middle of a 540 x 960 screen (200 x 200 pixels).
Scene MakeScene() {
    Scene s{};
    s.canvas = MakeCanvas(540, 960);
    s.events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    // Centred on pixel (270, 480), the panel spans x 170 to 370 and y 380 to 580. The points used
    // in the tests are inside or outside by this box.
    s.panel = MakeElement("Panel", s.canvas->transform(),
                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    // The Image makes the panel something a pointer can hit; with its raycast target off, the
    // recorder would get nothing.
    s.panel->sceneObject()->AddComponent<Image>();
    s.recorder = s.panel->sceneObject()->AddComponent<Recorder>();
    return s;
}

using Kinds = std::vector<std::string>;

TEST(Pointer, PressReleaseClickAndTheDragThreshold) {
    struct Case {
        // Shown when an expectation fails, to tell the cases apart.
        const char* name;
        // Offset in pixels from the press point to the release point.
        Vector2 move;
        Kinds expected;
    };
    // Nine pixels in all stay below the threshold of ten, so the press remains a click. Forty
    // pixels in four steps give one begin and four drags, and the release at y 520 is still on the
    // panel, so the click comes as well, between up and end.
    const Case cases[] = {
        {"tap", {0, 0}, {"down", "up", "click"}},
        {"small move", {9, 0}, {"down", "up", "click"}},
        {"drag", {0, 40}, {"down", "begin", "drag", "drag", "drag", "drag", "up", "click", "end"}},
    };
    for (const Case& c : cases) {
        // A new harness and scene per case leave the recorder empty, so the first entry is this
        // case's own press.
        Harness harness;
        Scene s = MakeScene();
        harness.Step();
        Swipe(harness, {270, 480}, Vector2{270, 480} + c.move, 4);
        Kinds kinds = s.recorder->Kinds();
        // The drag begins at the first step 10 pixels away (the first of four), then follows.
        EXPECT_EQ(kinds, c.expected) << c.name;
        // The touch is injected with id 1 but reported as pointer 0: the event system numbers its
        // pointers itself.
        EXPECT_EQ(s.recorder->events.front(), "down 270,480 #0") << c.name;
    }
}

/// Down, up and click only: nothing under it drags (a pin on a world-space canvas).
class ClickOnly : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
public:
    Kinds kinds;
    void OnPointerDown(PointerEventData&) override { kinds.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { kinds.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { kinds.push_back("click"); }
};

// Counterpart of the drag case above: with a drag handler a 40 pixel move still ends in a click,
// without one the same move cancels it.
TEST(Pointer, APressThatTravelsPastTheThresholdWithNothingToDragIsNoClick) {
    struct Case {
        const char* name;
        Vector2 move;
        Kinds expected;
    };
    const Case cases[] = {
        {"small move", {9, 0}, {"down", "up", "click"}},
        {"pan away and back", {0, 0}, {"down", "up"}},
        {"pan", {0, 40}, {"down", "up"}},
    };
    for (const Case& c : cases) {
        Harness harness;
        Canvas* canvas = MakeCanvas(540, 960);
        SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
        RectTransform* pin = MakeElement("Pin", canvas->transform(),
                                         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
        pin->sceneObject()->AddComponent<Image>();
        ClickOnly* recorder = pin->sceneObject()->AddComponent<ClickOnly>();
        harness.Step();
        // Swipe moves in a straight line and releases at its far end, so the way out and back is
        // injected by hand; the case's own move is not used.
        if (std::string(c.name) == "pan away and back") {
            harness.Touch(0, TouchPhase::Began, {270, 480});
            harness.Step();
            // 60 pixels up is past the threshold but still on the pin, which reaches y 580. The
            // release is back at the press point, so the click can only be lost because the travel
            // was remembered.
            harness.Touch(0, TouchPhase::Moved, {270, 540});
            harness.Step();
            harness.Touch(0, TouchPhase::Ended, {270, 480});
            harness.Step(2);
        } else {
            Swipe(harness, {270, 480}, Vector2{270, 480} + c.move, 4);
        }
        EXPECT_EQ(recorder->kinds, c.expected) << c.name;
    }
}

TEST(Pointer, LivePointerRecordAndOverUi) {
    Harness harness;
    Scene s = MakeScene();
    harness.Step();
    // A pointer record exists only between press and release, so there is none before the first
    // touch.
    EXPECT_EQ(s.events->GetPointer(0), nullptr);

    InputInjector::MouseMove({270, 480});
    harness.Step();
    EXPECT_TRUE(s.events->IsPointerOverGameObject());
    // x 20 is left of the panel's edge at 170. The call without an id answers for the mouse.
    InputInjector::MouseMove({20, 480});
    harness.Step();
    EXPECT_FALSE(s.events->IsPointerOverGameObject());

    // Touch id 7 becomes pointer 0 too, so the lookups below use 0.
    InputInjector::Touch(7, TouchPhase::Began, {300, 500});
    harness.Step();
    const PointerEventData* live = s.events->GetPointer(0);
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(s.events->IsPointerOverGameObject(0));
    EXPECT_EQ(live->pressPosition, Vector2(300, 500));
    EXPECT_EQ(live->pointerPress.get(), s.panel->sceneObject());
    // 100 pixels to the right passes both the drag threshold and the panel's edge at 370. The drag
    // goes on although the pointer is no longer over anything.
    InputInjector::Touch(7, TouchPhase::Moved, {400, 500});
    harness.Step();
    ASSERT_NE(s.events->GetPointer(0), nullptr);
    EXPECT_EQ(s.events->GetPointer(0)->position, Vector2(400, 500));
    EXPECT_TRUE(s.events->GetPointer(0)->dragging);
    EXPECT_FALSE(s.events->IsPointerOverGameObject(0));  // now beside the panel
    // Up and end still reach the panel that took the press, wherever the finger is lifted.
    InputInjector::Touch(7, TouchPhase::Ended, {400, 500});
    harness.Step();
    EXPECT_EQ(s.events->GetPointer(0), nullptr);
    EXPECT_EQ(s.recorder->Kinds(),
              (Kinds{"down", "begin", "drag", "up", "end"}));  // released beside it: no click

    // A group that lets pointers through hides the panel from hits; so does switching it off.
    auto* group = s.panel->sceneObject()->AddComponent<CanvasGroup>();
    group->set_blocksRaycasts(false);
    // The mouse was left outside at x 20. It has to be back over the panel, or the false below
    // would prove nothing about the group.
    InputInjector::MouseMove({270, 481});
    harness.Step();
    EXPECT_FALSE(s.events->IsPointerOverGameObject());
    group->set_blocksRaycasts(true);
    s.panel->sceneObject()->GetComponent<Image>()->set_raycastTarget(false);
    EXPECT_FALSE(s.events->IsPointerOverGameObject());
}

TEST(Pointer, EventsGoUpToTheFirstHandlerAndTopMostWins) {
    Harness harness;
    Scene s = MakeScene();
    // A child image without handlers: its hits go to the panel's recorder.
    auto* child = MakeElement("Child", s.panel->transform(),
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    child->sceneObject()->AddComponent<Image>();
    // A second canvas above with a covering panel that handles clicks itself.
    Canvas* over = MakeCanvas(540, 960);
    over->set_sortingOrder(5);
    // Anchors from (0, 0) to (0.5, 1) with no extra size stretch the cover over the left half of
    // the screen, x 0 to 270.
    auto* cover = MakeElement("Cover", over->transform(), {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    cover->sceneObject()->AddComponent<Image>();
    auto* coverRecorder = cover->sceneObject()->AddComponent<Recorder>();
    harness.Step();
    Tap(harness, {290, 480});  // the child, right of the cover (which ends at x 270)
    Tap(harness, {200, 480});  // the cover's half
    // At x 200 the panel lies under the cover as well, yet it has just the one tap from the child:
    // the higher sorting order took the other.
    EXPECT_EQ(s.recorder->Kinds(), (Kinds{"down", "up", "click"}));
    EXPECT_EQ(coverRecorder->Kinds(), (Kinds{"down", "up", "click"}));
    // Raycast returns the object that was hit, not the parent that would handle the event.
    EXPECT_EQ(s.events->Raycast({280, 480}), child->sceneObject());
}

}  // namespace
}  // namespace engine
