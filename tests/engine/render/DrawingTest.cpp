/*
 * Checks what the renderers put on the screen: a whole scene against a stored picture, then single
 * pixels for sprites, sorting, lines and trails. Most tests build or load a scene, step the
 * harness so that a frame is drawn, and read pixels back; changes made between steps show in the
 * following read. World positions map to pixels at 10 a unit, with the origin at (50, 100) and
 * rows counted downwards. Sorting layers and the reference drawing mode are shared settings, so
 * the code that changes them also puts them back.
 */
#include <cstdlib>
#include <functional>

#include "RenderTestSupport.h"
#include "engine/render/Rasterizer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Template.h"

namespace engine::testing {
namespace {

class PictureTest : public RenderTest {
protected:
    // The layer names are set before a test body loads the scene, in which one sprite wins by its
    // sorting layer. The list is global, so the destructor restores the single default layer for
    // other tests.
    PictureTest() : RenderTest(MORVELLA_TEST_ASSETS "/render") {
        SortingLayers::SetNames({"Default", "Front"});
    }
    ~PictureTest() override { SortingLayers::SetNames({"Default"}); }
};

/// Channels within `tolerance`, for each pixel; answers how many pixels differ by more.
int CountDifferences(const Texture2D& a, const Texture2D& b, int tolerance) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
                std::abs(p.b - q.b) > tolerance)
                ++differing;
        }
    return differing;
}

TEST_F(PictureTest, SceneMatchesItsReferencePicture) {
    ASSERT_TRUE(harness.Load("Picture").IsValid());
    harness.Step(1);
    auto picture = harness.Capture();
    ASSERT_TRUE(picture);
    auto reference = Texture2D::TryLoad(MORVELLA_TEST_ASSETS "/render/Picture.reference.png");
    // Without a reference the frame is saved before the assertion ends the test, so there is a
    // picture to inspect.
    if (!reference) picture->TrySavePNG(::testing::TempDir() + "Picture.actual.png");
    ASSERT_TRUE(reference) << "reference picture missing; this frame is in " << ::testing::TempDir();
    ASSERT_EQ(reference->width(), picture->width());
    ASSERT_EQ(reference->height(), picture->height());
    // Two allowances work together: a channel may be off by 8, and up to 20 pixels may be off by
    // more, which leaves room for small differences along edges but not for a missing object.
    int differing = CountDifferences(*picture, *reference, 8);
    if (differing > 20) picture->TrySavePNG(::testing::TempDir() + "Picture.actual.png");
    EXPECT_LE(differing, 20) << "see " << ::testing::TempDir() << "Picture.actual.png";
}

TEST_F(PictureTest, PlacementSortingTintAndThresholdShowAtTheirPixels) {
    ASSERT_TRUE(harness.Load("Picture").IsValid());
    harness.Step(1);
    // Each probe names one rule and the pixel that would change if it broke. For the half-tinted
    // yellow, 0.5 * (255, 255, 0) + 0.5 * (0, 0, 255) gives 127.5 in each channel, which rounds to
    // 128.
    struct Probe {
        const char* what;
        int x, y;
        Color32 expected;
    };
    // 10 pixels a unit; world (0, 0) is pixel (50, 100).
    const Probe probes[] = {
        {"background outside everything", 2, 2, Rgb(0, 0, 0)},
        {"band", 2, 40, Rgb(128, 128, 128)},
        {"checker, top-left quarter red", 18, 33, Rgb(255, 0, 0)},
        {"checker, top-right quarter green", 32, 33, Rgb(0, 255, 0)},
        {"checker, bottom-left quarter blue", 18, 47, Rgb(0, 0, 255)},
        {"checker, bottom-right quarter white", 32, 47, Rgb(255, 255, 255)},
        {"order in layer: red over farther green", 62, 42, Rgb(255, 0, 0)},
        {"farther green where alone", 56, 49, Rgb(0, 255, 0)},
        {"sorting layer beats order: blue over red", 72, 38, Rgb(0, 0, 255)},
        {"half-tinted yellow over blue", 75, 90, Rgb(128, 128, 128)},
        {"blue rim beyond the tinted sprite", 75, 104, Rgb(0, 0, 255)},
        {"line drawn up to its threshold", 30, 130, Rgb(255, 0, 0)},
        {"line beyond its threshold", 70, 130, Rgb(0, 0, 0)},
        {"circle centre", 25, 170, Rgb(0, 255, 0)},
        {"outside the circle's rim", 12, 157, Rgb(0, 0, 0)},
        {"triangle near its base", 75, 182, Rgb(255, 255, 0)},
        {"beside the triangle's tip", 65, 158, Rgb(0, 0, 0)},
    };
    for (const Probe& p : probes) {
        Color32 c = Pixel(p.x, p.y);
        // A tolerance of 2 absorbs rounding in blending, yet is far smaller than the gap between
        // any two expected colours.
        EXPECT_NEAR(c.r, p.expected.r, 2) << p.what;
        EXPECT_NEAR(c.g, p.expected.g, 2) << p.what;
        EXPECT_NEAR(c.b, p.expected.b, 2) << p.what;
    }
}

// A camera does not clear under opaque rectangles over its whole view, one or bands of them:
// the picture is the one drawn with the clear, with one draw call fewer; rectangles short of
// the view, or see-through, keep the clear.
TEST_F(PictureTest, NoClearUnderOpaqueRectanglesOverTheView) {
    MakeCamera("Camera", 10, Color{0.2f, 0.4f, 0.6f, 1});
    SpriteRenderer* sky = MakeBox("Sky", {0, 0, 0}, {10, 20}, Color{0.7f, 0.8f, 0.9f, 1});
    SpriteRenderer* band = MakeBox("Band", {0, 0, 0}, {0, 0}, Color{0.3f, 0.8f, 0.5f, 1});
    // The star is see-through and lies above both rectangles in every case. It must not prevent
    // the clear from being skipped, and its blending would reveal a wrong background beneath it.
    MakeBox("Star", {1, 2, 0}, {2, 2}, Color{1, 1, 0, 0.5f})->set_sortingOrder(1);
    struct Case {
        const char* what;
        Vector3 skyAt;
        Vector2 skySize;
        float alpha;
        Vector3 bandAt;
        Vector2 bandSize;
        bool clears;
    };
    // The view spans x -5 to 5 and y -10 to 10. A width of 9.8 reaches 4.9 on each side, one pixel
    // short. In the gap case the sky covers y 1 to 10 and the band -10 to 0, leaving 0 to 1 bare.
    // In the last case the band covers x -5 to 4, one unit short on the right. An empty band has
    // size zero and covers nothing.
    const Case cases[] = {
        {"the whole view, opaque", {0, 0, 0}, {10, 20}, 1, {}, {}, false},
        {"wider than the view", {0, 0, 0}, {30, 40}, 1, {}, {}, false},
        {"a pixel short of the view on each side", {0, 0, 0}, {9.8f, 20}, 1, {}, {}, true},
        {"see-through", {0, 0, 0}, {10, 20}, 0.99f, {}, {}, true},
        {"two bands, overlapping", {0, 5, 0}, {12, 10.5f}, 1, {0, -5, 0}, {11, 10}, false},
        {"two bands, meeting", {0, 5, 0}, {10, 10}, 1, {0, -5, 0}, {10, 10}, false},
        {"two bands, a gap between", {0, 5.5f, 0}, {10, 9}, 1, {0, -5, 0}, {10, 10}, true},
        {"two bands, one short of a side", {0, 5, 0}, {10, 10}, 1, {-0.5f, -5, 0}, {9, 10}, true},
    };
    for (const Case& c : cases) {
        sky->transform().set_position(c.skyAt);
        sky->set_size(c.skySize);
        sky->set_color({0.7f, 0.8f, 0.9f, c.alpha});
        band->transform().set_position(c.bandAt);
        band->set_size(c.bandSize);
        // The same scene is drawn twice, first in reference mode and then normally. Both the mode
        // and the step must come before the count and the capture that belong to them.
        detail::SetReferenceDrawing(true);
        harness.Step(1);
        const int referenceCalls = Graphics::lastFrameStats().drawCalls;
        auto reference = harness.Capture();
        detail::SetReferenceDrawing(false);
        harness.Step(1);
        const int calls = Graphics::lastFrameStats().drawCalls;
        auto picture = harness.Capture();
        ASSERT_TRUE(reference && picture);
        // The only saving expected is the clear itself, so the count drops by exactly one when it
        // is skipped and stays equal otherwise.
        EXPECT_EQ(calls, referenceCalls - (c.clears ? 0 : 1)) << c.what;
        // Exact equality, with no tolerance: leaving out the clear may not alter a single pixel.
        EXPECT_TRUE(picture->GetPixels32() == reference->GetPixels32()) << c.what;
    }
}

// The drawing order is worked out again each frame: changes of order, depth and the set of
// renderers between frames show in the next picture.
TEST_F(PictureTest, OverlapOrderFollowsChangesBetweenFrames) {
    MakeCamera();
    SpriteRenderer* red = MakeBox("Red", {0, 0, 0}, {4, 4}, Color{1, 0, 0, 1});
    SpriteRenderer* green = MakeBox("Green", {0, 0, 0}, {4, 4}, Color{0, 1, 0, 1});
    red->set_sortingOrder(1);
    // Stays null until the newcomer's step creates it. Later steps use it, so the table cannot be
    // reordered freely.
    SpriteRenderer* added = nullptr;
    struct Change {
        const char* what;
        std::function<void()> apply;
        Color32 expected;
    };
    // The changes add up, each starting from the state the last one left. After the third, red and
    // green share order 2 and red wins by z = -1, nearer to the camera. Yellow at x = 1 spans -1
    // to 3 and so still covers the tested centre; it stays hidden under the others until its order
    // goes from -1 to 9.
    const Change changes[] = {
        {"higher order on top", [] {}, Rgb(255, 0, 0)},
        {"the other one raised", [&] { green->set_sortingOrder(2); }, Rgb(0, 255, 0)},
        {"same order, the nearer on top",
         [&] {
             red->set_sortingOrder(2);
             red->transform().set_position({0, 0, -1});
         },
         Rgb(255, 0, 0)},
        {"a newcomer above both",
         [&] {
             added = MakeBox("Blue", {0, 0, 0}, {4, 4}, Color{0, 0, 1, 1});
             added->set_sortingOrder(5);
         },
         Rgb(0, 0, 255)},
        {"the newcomer gone, another below the rest",
         [&] {
             Destroy(added->sceneObject());
             added = MakeBox("Yellow", {1, 0, 0}, {4, 4}, Color{1, 1, 0, 1});
             added->set_sortingOrder(-1);
         },
         Rgb(255, 0, 0)},
        {"the nearer one switched off", [&] { red->set_enabled(false); }, Rgb(0, 255, 0)},
        {"the lowest raised above all", [&] { added->set_sortingOrder(9); }, Rgb(255, 255, 0)},
    };
    for (const Change& change : changes) {
        change.apply();
        harness.Step(2);
        Color32 c = Pixel(50, 100);
        EXPECT_NEAR(c.r, change.expected.r, 2) << change.what;
        EXPECT_NEAR(c.g, change.expected.g, 2) << change.what;
        EXPECT_NEAR(c.b, change.expected.b, 2) << change.what;
    }
}

class SpriteTest : public RenderTest {
protected:
    SpriteTest() : RenderTest(MORVELLA_TEST_ASSETS "/render") {}
    // Makes a sprite object named after its path. An unknown path yields a null sprite, which is
    // handed on without a check, so tests should name sprites that exist. The scale multiplies the
    // sprite's own size in units.
    SpriteRenderer* MakeSprite(const std::string& path, Vector3 position, float scale) {
        SceneObject* object = SceneObject::Create(path);
        object->transform().set_position(position);
        object->transform().set_localScale({scale, scale, 1});
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->set_sprite(Sprite::TryGet(path));
        return renderer;
    }
};

TEST_F(SpriteTest, SheetRegionsKeepTheirPivotAndFlipsMirrorAboutTheOrigin) {
    MakeCamera();
    auto ring = Sprite::TryGet("sprites/sheet#ring");
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->rect(), (RectInt{4, 0, 4, 4}));
    EXPECT_EQ(ring->name(), "ring");
    // Asking twice must give the same object, not an equal copy.
    EXPECT_EQ(Sprite::TryGet("sprites/sheet#ring"), ring) << "cached";
    EXPECT_EQ(Sprite::TryGet("sprites/sheet#none"), nullptr);

    // Pivot at the bottom-left: a 2-unit ring from the origin up and to the right.
    SpriteRenderer* renderer = MakeSprite("sprites/sheet#ring", {0, 0, 0}, 2);
    harness.Step(1);
    // The ring's 4 texels cover 20 pixels, 5 each, over columns 50 to 70 and rows 80 to 100. Pixel
    // (52, 98) falls in the corner texel, and (58, 90) in the second column, inside the hole.
    EXPECT_EQ(Pixel(52, 98), Rgb(255, 0, 255)) << "rim";
    EXPECT_EQ(Pixel(58, 90), Rgb(0, 0, 0)) << "transparent middle";
    EXPECT_EQ(Pixel(48, 98), Rgb(0, 0, 0)) << "nothing left of the origin";
    // The flip mirrors about the pivot, not the middle of the image: columns 50 to 70 become 30 to
    // 50. A mirror about the middle would leave the ring where it was.
    renderer->set_flipX(true);
    harness.Step(1);
    EXPECT_EQ(Pixel(48, 98), Rgb(255, 0, 255)) << "mirrored to the left";
    EXPECT_EQ(Pixel(52, 98), Rgb(0, 0, 0));
}

TEST_F(SpriteTest, MaterialTextureOffsetScrollsTheImageAndWraps) {
    MakeCamera();
    // The checker (red | green over blue | white) at 4 pixels a unit and scale 5: 5 units, 50 pixels.
    SpriteRenderer* renderer = MakeSprite("sprites/checker", {0, 0, 0}, 5);
    auto texture = renderer->sprite()->texture();
    // The empty rectangle takes the whole texture. With a centred pivot the image covers columns
    // 25 to 75, so columns 45 and 55 lie on either side of the boundary between red and green.
    renderer->set_sprite(Sprite::Create(texture, {}, {0.5f, 0.5f}, 4));
    harness.Step(1);
    EXPECT_EQ(Pixel(45, 95), Rgb(255, 0, 0));
    // Column 45 samples at about 0.4 across the image, and the offset moves that to 0.9, in the
    // green half. Column 55 goes from 0.6 to 1.1, which wraps to 0.1, in the red half.
    renderer->material()->SetTextureOffset("_MainTex", {0.5f, 0});
    harness.Step(1);
    EXPECT_EQ(Pixel(45, 95), Rgb(0, 255, 0)) << "half an image to the left";
    EXPECT_EQ(Pixel(55, 95), Rgb(255, 0, 0)) << "and wrapped round";
}

TEST_F(SpriteTest, ClonedTemplateKeepsACodeMadeSprite) {
    SpriteRenderer* renderer = MakeSprite("sprites/checker", {0, 0, 0}, 1);
    // A sprite made in code has no path to be found by again, so the clone has to carry the very
    // same object. The sprite from a file is checked for the same identity below.
    auto made = Sprite::Create(Sprite::TryGet("sprites/checker")->texture(), {0, 0, 2, 2});
    renderer->set_sprite(made);
    SceneObject* copy = Instantiate(renderer->sceneObject());
    EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->sprite(), made);
    auto* fromFile = MakeSprite("sprites/sheet#solid", {0, 0, 0}, 1);
    EXPECT_EQ(Instantiate(fromFile->sceneObject())->GetComponent<SpriteRenderer>()->sprite(),
              fromFile->sprite());
}

using LineTest = RenderTest;

TEST_F(LineTest, ThresholdBandsDrawEachUpToItsOwnFloat) {
    MakeCamera();
    SceneObject* object = SceneObject::Create("route");
    auto* line = object->AddComponent<LineRenderer>();
    line->SetPositions({{-5, 0, 0}, {0, 0, 0}, {5, 0, 0}});
    line->set_widthBoth(1);
    auto material = std::make_shared<Material>();
    // Each band names the float that limits it, and later bands are drawn over earlier ones.
    // Listed the other way round, grey would cover the red part.
    material->set_thresholdBands({{"_Ahead", {0.5f, 0.5f, 0.5f, 1}}, {"_Reached", {1, 0, 0, 1}}});
    line->set_sharedMaterial(material);
    MaterialPropertyBlock block;
    // The floats are fractions of the line's length. The line is 100 pixels long, so grey ends at
    // column 80 and red at column 30; the probes at 10, 60 and 95 fall in the three resulting
    // stretches.
    block.SetFloat("_Ahead", 0.8f);
    block.SetFloat("_Reached", 0.3f);
    line->SetPropertyBlock(block);
    harness.Step(1);
    EXPECT_EQ(Pixel(10, 100), Rgb(255, 0, 0)) << "travelled part, drawn over";
    EXPECT_EQ(Pixel(60, 100), Rgb(128, 128, 128)) << "the part ahead";
    EXPECT_EQ(Pixel(95, 100), Rgb(0, 0, 0)) << "beyond both";
}

TEST_F(LineTest, TrailRecordsWhereItWentAndForgetsOldPoints) {
    MakeCamera();
    SceneObject* object = SceneObject::Create("comet");
    auto* trail = object->AddComponent<TrailRenderer>();
    trail->set_time(0.5f);
    // Equal widths and a white end colour keep the oldest part of the ribbon as wide and bright as
    // the newest, so a pixel near the tail can be tested for pure white.
    trail->set_startWidth(1);
    trail->set_endWidth(1);
    trail->set_endColor(Color::white());
    for (int i = 0; i < 10; ++i) {
        object->transform().set_position({-4.0f + i * 0.4f, 0, 0});
        harness.Step(1);
    }
    // Ten frames last a sixth of a second, well under the trail's half second, so every point
    // recorded so far is still there. They run from x = -4 to -0.4, columns 10 to 46.
    EXPECT_EQ(trail->positionCount(), 10);
    EXPECT_EQ(Pixel(20, 100), Rgb(255, 255, 255)) << "the ribbon behind the object";
    harness.Step(30);  // standing still for half a second
    EXPECT_EQ(trail->positionCount(), 1) << "only the point where it stands";
    EXPECT_EQ(Pixel(20, 100), Rgb(0, 0, 0));
}

}  // namespace
}  // namespace engine::testing
