/*
 * Checks where the layout puts elements: anchors and pivots on several screens, conversions
 * between screen and canvas, canvases seen through a camera, layout groups and fitters, and the
 * skipping of layout passes when nothing changed. The tests build a canvas in code, step so that
 * the layout runs, then compare boxes with expected numbers. ScreenBox gives pixels from the
 * bottom left, FromTopLeft gives units from a parent's top left. The reference layout is 1080 x
 * 1920 units, so a 540 x 960 screen shows it at half scale.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"

namespace engine {
namespace {

using morvella::testing::Harness;
using namespace uitest;

// The tolerance of 0.01 allows for float rounding; what names the failing case, which is needed
// where a loop makes the call.
void ExpectBox(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

TEST(RectTransform, AnchorsAndPivotsOnSeveralScreens) {
    struct Screen {
        int width, height;
        // On a screen no wider than tall, 0 takes the scale from the width, 1 from the height and
        // 0.5 their geometric mean.
        float match;
        float scale;  // expected pixels per canvas unit
    };
    // On 1080 x 2340 a match of 0 gives 1080 / 1080 = 1 and a match of 1 gives 2340 / 1920 =
    // 1.21875. A screen wider than tall uses the height whatever the match: 1930 x 1920 gives 1,
    // not 1930 / 1080.
    const Screen screens[] = {
        {540, 960, 0, 0.5f},
        {1080, 1920, 0, 1.0f},
        {720, 1280, 0, 2.0f / 3.0f},
        {1080, 2340, 0, 1.0f},
        {1080, 2340, 1, 2340.0f / 1920.0f},
        {960, 960, 0.5f, 2.0f / 3.0f},  // sqrt(960/1080 * 960/1920)
        // Landscape: the portrait layout is fitted whole, its height on the screen's.
        {960, 540, 0, 540.0f / 1920.0f},
        {960, 540, 1, 540.0f / 1920.0f},
        {2560, 1080, 0.5f, 1080.0f / 1920.0f},
        {1930, 1920, 0, 1.0f},
    };
    for (const Screen& s : screens) {
        Harness harness;
        Canvas* canvas = MakeCanvas(s.width, s.height, s.match);
        Transform& root = canvas->transform();
        float k = s.scale, W = static_cast<float>(s.width), H = static_cast<float>(s.height);
        auto* top = MakeElement("Top", root, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}});
        auto* corner = MakeElement("Corner", root, {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {100, 100}});
        auto* panel =
            MakeElement("Panel", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {600, 400}});
        auto* inner =
            MakeElement("Inner", panel->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // The offsets move the lower left corner by (10, 20) and the upper right by (-30, -40)
        // from the panel's, so the inner box is 600 - 40 = 560 units wide and 400 - 60 = 340 high.
        inner->set_offsetMin({10, 20});
        inner->set_offsetMax({-30, -40});
        // Its pivot is 5 units in from the panel's left edge, while the local position counts from
        // the panel's centre: -300 + 5 = -295.
        auto* left =
            MakeElement("Left", panel->transform(), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {5, 0}, {50, 50}});
        harness.Step();
        std::string where =
            std::to_string(s.width) + "x" + std::to_string(s.height) + " match " + std::to_string(s.match);
        EXPECT_NEAR(canvas->scaleFactor(), k, 1e-4f) << where;
        ExpectBox(ScreenBox(*top), {0, H - 200 * k, W, 200 * k}, "top " + where);
        // The pivot is the lower right corner, 20 units in from the edge, so the left side is 20 +
        // 100 = 120 units from the right of the screen.
        ExpectBox(ScreenBox(*corner), {W - 120 * k, 20 * k, 100 * k, 100 * k}, "corner " + where);
        // The panel's centre is 100 units above the screen's and its lower edge 200 below that. At
        // 540 x 960, k is 0.5 and p is {120, 430, 300, 200}.
        Rect p{W / 2 - 300 * k, H / 2 + 100 * k - 200 * k, 600 * k, 400 * k};
        ExpectBox(ScreenBox(*panel), p, "panel " + where);
        ExpectBox(ScreenBox(*inner), {p.x + 10 * k, p.y + 20 * k, p.width - 40 * k, p.height - 60 * k},
                  "inner " + where);
        ExpectBox(ScreenBox(*left), {p.x + 5 * k, p.center().y - 25 * k, 50 * k, 50 * k}, "left " + where);
        // The layout pass writes the placement into the transform.
        EXPECT_NEAR(left->transform().localPosition().x, -295.0f, 0.01f) << where;
    }
}

TEST(RectTransform, ConversionsRotationAndTransformMoves) {
    Harness harness;
    Canvas* canvas = MakeCanvas(540, 960);
    auto* panel = MakeElement("Panel", canvas->transform(),
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    panel->transform().set_localRotation(90);
    harness.Step();
    Rect box = ScreenBox(*panel);
    EXPECT_NEAR(std::fabs(box.width), 100.0f, 0.01f);  // 200 units tall, turned, at half scale
    EXPECT_NEAR(std::fabs(box.height), 200.0f, 0.01f);
    Vector2 local;
    // Forty pixels left of the centre are 80 units at half scale.
    ASSERT_TRUE(panel->ScreenPointToLocalPoint({270 - 40, 480}, local));
    EXPECT_NEAR(local.x, 0.0f, 0.01f);
    EXPECT_NEAR(local.y, 80.0f, 0.01f);  // screen left is the panel's up after a quarter turn
    Vector2 canvasPoint;
    ASSERT_TRUE(canvas->ScreenToCanvasPoint({540, 960}, canvasPoint));
    EXPECT_NEAR(canvasPoint.x, 540.0f, 0.01f);
    EXPECT_NEAR(canvasPoint.y, 960.0f, 0.01f);
    EXPECT_EQ(canvas->CanvasToScreenPoint({-540, -960}), Vector2(0, 0));

    // A move of the Transform by code is taken into the anchored position.
    panel->transform().set_localRotation(0);
    panel->transform().Translate({50, 0, 0});
    harness.Step();
    EXPECT_NEAR(panel->anchoredPosition().x, 50.0f, 0.01f);
    // Half of the panel's 400 units is 100 pixels, so the left edge goes from 170 to 195.
    EXPECT_NEAR(ScreenBox(*panel).x, 270 - 100 + 25, 0.01f);  // 50 units at half scale
}

TEST(Canvas, CameraAndWorldCanvasesMapThroughTheirCamera) {
    Harness harness;
    DisplayOptions display;  // 540 x 960: a camera of size 5 shows 96 pixels per world unit
    Screen::Configure(display);
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->set_tag("MainCamera");
    cameraObject->transform().set_position({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->set_backgroundColor(Color::black());

    // A pin in the world: a 2 x 1 unit canvas at (1, 0), with a button filling it.
    SceneObject* pin = SceneObject::Create("Pin");
    pin->transform().set_position({1, 0, 0});
    auto* pinRect = pin->AddComponent<RectTransform>();
    pinRect->set_sizeDelta({2, 1});
    pin->AddComponent<Canvas>()->set_renderMode(RenderMode::WorldSpace);
    auto* face = MakeElement("Face", pin->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    face->sceneObject()->AddComponent<Image>()->set_color({1, 0, 0, 1});
    auto* button = face->sceneObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });

    // A canvas drawn by the camera: its viewport stands for the screen.
    Canvas* hud = MakeCanvas(540, 960);
    hud->set_renderMode(RenderMode::ScreenSpaceCamera);
    hud->set_worldCamera(camera);
    auto* bar = MakeElement("Bar", hud->transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}});
    bar->sceneObject()->AddComponent<Image>()->set_color({0, 0, 1, 1});
    // One meant for a camera but given none is drawn over everything instead.
    Canvas* loose = MakeCanvas(540, 960);
    loose->set_renderMode(RenderMode::ScreenSpaceCamera);
    auto* foot = MakeElement("Foot", loose->transform(), {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 100}});
    foot->sceneObject()->AddComponent<Image>()->set_color({0, 1, 0, 1});
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    harness.Step();

    // The pin's centre is one world unit right of the screen's: 270 + 96 = 366. A face of 192 x 96
    // pixels round (366, 480) starts at (270, 432).
    ExpectBox(ScreenBox(*face), {270, 432, 192, 96}, "pin face");
    ExpectBox(ScreenBox(*bar), {0, 910, 540, 50}, "bar");
    Tap(harness, {366, 480});
    EXPECT_EQ(clicks, 1);
    Tap(harness, {200, 480});
    EXPECT_EQ(clicks, 1);

    std::shared_ptr<Texture2D> shot = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(shot);
    // Pixel rows count from the top of the picture, so the screen's y is taken from 960; row 20
    // lies in the bar and row 950 in the foot, both 50 pixels high.
    EXPECT_EQ(shot->GetPixel32(366, 960 - 480), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot->GetPixel32(270, 20), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(shot->GetPixel32(100, 480), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(shot->GetPixel32(270, 950), (Color32{0, 255, 0, 255}));
}

// Heights grow by 10 per child, 40, 50 and 60 for a preferred 40, so a swapped or misplaced child
// shows up in the boxes.
std::vector<RectTransform*> Children(RectTransform& parent, int count, Vector2 preferred) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < count; ++i) {
        auto* rt = MakeElement("Child" + std::to_string(i), parent.transform());
        auto* e = rt->sceneObject()->AddComponent<LayoutElement>();
        e->set_preferredWidth(preferred.x);
        e->set_preferredHeight(preferred.y + 10 * static_cast<float>(i));
        out.push_back(rt);
    }
    return out;
}

/// Box of a child in its parent's space, from the top-left corner (y down) as layouts think.
Rect FromTopLeft(const RectTransform& parent, const RectTransform& child) {
    Rect p = parent.rect();
    Rect c = child.rect();
    Vector2 at = child.PlacementIn(p);
    // A rect is measured from its own pivot, and at is the child's pivot in the parent. For a
    // 300-wide parent pivoted at its centre p.x is -150; a child 280 wide with its centred pivot
    // at 0 gives 0 - 140 + 150 = 10.
    return {at.x + c.x - p.x, p.yMax() - (at.y + c.yMax()), c.width, c.height};
}

TEST(LayoutGroups, VerticalHorizontalGridAndFitters) {
    Harness harness;
    Canvas* canvas = MakeCanvas(1080, 1920);
    // A column: padding 10/20, spacing 5, children as tall as they ask, as wide as the column.
    auto* column = MakeElement("Column", canvas->transform(),
                               {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 0}});
    auto* v = column->sceneObject()->AddComponent<VerticalLayoutGroup>();
    v->set_padding({10, 10, 20, 20});
    v->set_spacing(5);
    v->set_childForceExpandHeight(false);
    column->sceneObject()->AddComponent<ContentSizeFitter>()->set_verticalFit(FitMode::PreferredSize);
    auto rows = Children(*column, 3, {50, 40});

    // A row of three: two fixed, one taking the rest by its flexible size.
    auto* row = MakeElement("Row", canvas->transform(),
                            {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 500}, {600, 100}});
    auto* h = row->sceneObject()->AddComponent<HorizontalLayoutGroup>();
    h->set_spacing(10);
    h->set_childForceExpandWidth(false);
    h->set_childForceExpandHeight(false);
    // Centred up and down in 100 units, the cells of 40, 50 and 60 start at 30, 25 and 20.
    h->set_childAlignment(TextAnchor::MiddleLeft);
    auto cells = Children(*row, 3, {100, 40});
    // Three cells of 100 and two gaps of 10 leave 600 - 320 = 280 units; all go to the one
    // flexible cell, which becomes 380 wide.
    cells[2]->sceneObject()->GetComponent<LayoutElement>()->set_flexibleWidth(1);

    // A grid of five in three columns, centred.
    auto* grid = MakeElement("Grid", canvas->transform(),
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -500}, {500, 400}});
    auto* g = grid->sceneObject()->AddComponent<GridLayoutGroup>();
    g->set_cellSize({100, 80});
    g->set_spacing({10, 20});
    g->set_constraint(GridConstraint::FixedColumnCount);
    // Three columns take 3 * 100 + 2 * 10 = 320 of the 500 units, so the grid starts at 90. The
    // short second row starts there too, not centred on its own.
    g->set_constraintCount(3);
    g->set_childAlignment(TextAnchor::UpperCenter);
    std::vector<RectTransform*> tiles;
    for (int i = 0; i < 5; ++i) tiles.push_back(MakeElement("Tile" + std::to_string(i), grid->transform()));

    harness.Step();
    struct Case {
        const RectTransform* parent;
        const RectTransform* child;
        Rect expected;  // from the parent's top-left, y down
    };
    // In the column a row starts 5 units after the end of the one before: 20, then 20 + 40 + 5 =
    // 65, then 65 + 50 + 5 = 120.
    const Case cases[] = {
        {column, rows[0], {10, 20, 280, 40}},  {column, rows[1], {10, 65, 280, 50}},
        {column, rows[2], {10, 120, 280, 60}}, {row, cells[0], {0, 30, 100, 40}},
        {row, cells[1], {110, 25, 100, 50}},   {row, cells[2], {220, 20, 380, 60}},
        {grid, tiles[0], {90, 0, 100, 80}},    {grid, tiles[2], {310, 0, 100, 80}},  // 320 wide, centred
        {grid, tiles[3], {90, 100, 100, 80}},  {grid, tiles[4], {200, 100, 100, 80}},
    };
    for (const Case& c : cases)
        ExpectBox(FromTopLeft(*c.parent, *c.child), c.expected, c.child->sceneObject()->name());
    EXPECT_NEAR(column->rect().height, 20 + 40 + 5 + 50 + 5 + 60 + 20, 0.01f);  // fitted to its content
    EXPECT_NEAR(g->preferredHeight(), 80 + 20 + 80, 0.01f);

    // An element left out of the layout keeps its own placement; an inactive one takes no room.
    rows[0]->sceneObject()->GetComponent<LayoutElement>()->set_ignoreLayout(true);
    rows[1]->sceneObject()->SetActive(false);
    // Rebuilds at once, without a step. Just the 60-unit row and the label-free padding still
    // count, so the column is 20 + 60 + 20 = 100 high.
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    ExpectBox(FromTopLeft(*column, *rows[2]), {10, 20, 280, 60}, "after leaving two out");
    EXPECT_NEAR(column->rect().height, 100.0f, 0.01f);
}

/// Every element's place and rectangle under `root`, in walk order.
std::vector<float> Placements(Transform& root) {
    std::vector<float> out;
    if (auto* rt = root.sceneObject()->GetComponent<RectTransform>()) {
        // Place and size both go in, so either a move or a resize makes two lists differ.
        const Vector3 at = root.localPosition();
        const Rect r = rt->rect();
        out.insert(out.end(), {at.x, at.y, r.x, r.y, r.width, r.height});
    }
    for (Transform* child : root.children())
        if (child->sceneObject()->activeInHierarchy()) {
            std::vector<float> more = Placements(*child);
            out.insert(out.end(), more.begin(), more.end());
        }
    return out;
}

// An unchanged canvas is not laid out again frame after frame, and every kind of change is: after
// one frame the layout stands as a forced one would leave it, and differs from before the change.
TEST(LayoutSkip, UnchangedCanvasesRestAndEveryChangeRelaysOut) {
    Harness harness;
    Canvas* canvas = MakeCanvas(1080, 1920);
    auto* column = MakeElement("Column", canvas->transform(),
                               {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {500, 0}});
    auto* group = column->sceneObject()->AddComponent<VerticalLayoutGroup>();
    group->set_spacing(5);
    group->set_childForceExpandHeight(false);
    column->sceneObject()->AddComponent<ContentSizeFitter>()->set_verticalFit(FitMode::PreferredSize);
    auto rows = Children(*column, 3, {50, 40});
    auto* label = MakeElement("Label", column->transform())->sceneObject()->AddComponent<Text>();
    label->set_font(Assets::Get<FontAsset>("ui/fonts/NotoSans"));
    label->set_fontSize(40);
    // Wrapping ties the label's height to the column's width, so a new width can also change the
    // height of the column.
    label->set_wrap(true);
    label->set_text("one line");
    // A child of the canvas and not of the column, so no layout group places it.
    auto* free = MakeElement("Free", canvas->transform(), {{0, 0}, {0, 0}, {0, 0}, {30, 40}, {80, 80}});
    harness.Step(3);

    const std::uint64_t settled = LayoutRebuilder::rebuildCount();
    harness.Step(5);
    EXPECT_EQ(LayoutRebuilder::rebuildCount(), settled) << "nothing changed, nothing laid out";

    FloatProperty width;
    // Sets the width through a bound property rather than set_sizeDelta, the way an animation
    // would.
    ASSERT_TRUE(column->BindFloat("size.x", width));
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The order matters, as the changes add up and are not undone between cases. The child made
    // inactive is the one made active again next, and the animated 420 has to differ from the 700
    // set just before it.
    const Change changes[] = {
        {"text", [&] { label->set_text("a label long enough to wrap onto a second and a third line here"); }},
        {"font size", [&] { label->set_fontSize(60); }},
        {"child made inactive", [&] { rows[1]->sceneObject()->SetActive(false); }},
        {"child active again", [&] { rows[1]->sceneObject()->SetActive(true); }},
        {"layout element's size",
         [&] { rows[0]->sceneObject()->GetComponent<LayoutElement>()->set_preferredHeight(90); }},
        {"element left out",
         [&] { rows[2]->sceneObject()->GetComponent<LayoutElement>()->set_ignoreLayout(true); }},
        {"group's spacing", [&] { group->set_spacing(30); }},
        {"column's size",
         [&] {
             column->set_sizeDelta({700, column->sizeDelta().y});
         }},
        {"animated width", [&] { width.set(420); }},
        {"moved by code",
         [&] {
             free->transform().set_localPosition({100, 200, 0});
         }},
        {"anchored position",
         [&] {
             free->set_anchoredPosition({60, 90});
         }},
        {"moved and resized",
         [&] {
             free->set_anchoredPosition({70, 10});
             free->set_sizeDelta({120, 60});
         }},
        {"child added",
         [&] {
             MakeElement("Added", column->transform())
                 ->sceneObject()
                 ->AddComponent<LayoutElement>()
                 ->set_preferredHeight(70);
         }},
        {"sibling order", [&] { rows[1]->transform().SetSiblingIndex(0); }},
        {"layout group switched off", [&] { group->set_enabled(false); }},
        {"screen size", [&] { Screen::Configure({.width = 1080, .height = 2340}); }},
    };
    for (const Change& c : changes) {
        const std::vector<float> before = Placements(canvas->transform());
        c.make();
        // One frame has to be enough; a second would hide a layout that lags behind its change.
        harness.Step(1);
        const std::vector<float> after = Placements(canvas->transform());
        EXPECT_NE(after, before) << c.what << " moved nothing";
        // What the frame left must already be final, so forcing the column again may shift
        // nothing.
        LayoutRebuilder::ForceRebuildLayoutImmediate(column);
        EXPECT_EQ(Placements(canvas->transform()), after) << c.what << ": a forced layout moved more";
        // Three frames let the canvas settle after the change and the forced pass before the count
        // is read.
        harness.Step(3);
        const std::uint64_t rested = LayoutRebuilder::rebuildCount();
        harness.Step(3);
        EXPECT_EQ(LayoutRebuilder::rebuildCount(), rested) << "at rest again after " << c.what;
    }

    // An element no group places, moving frame after frame, is placed without a layout pass.
    const std::uint64_t rested = LayoutRebuilder::rebuildCount();
    // The gap between the two positions stays fixed while the anchors and the canvas do, so it is
    // taken once and must hold for all five moves.
    const float anchored = free->anchoredPosition().x - free->transform().localPosition().x;
    for (int frame = 1; frame <= 5; ++frame) {
        free->transform().set_localPosition({10.0f * frame, 20, 0});
        harness.Step(1);
        EXPECT_FLOAT_EQ(free->anchoredPosition().x, anchored + 10.0f * frame);
        EXPECT_FLOAT_EQ(free->transform().localPosition().x, 10.0f * frame);
    }
    EXPECT_EQ(LayoutRebuilder::rebuildCount(), rested);
}

}  // namespace
}  // namespace engine
