/*
 * Checks what cameras draw and when a renderer's object hears that it came into or went out of
 * view. Each test sets up cameras and boxes, changes one thing, and steps a frame before it looks,
 * since drawing and notices happen in the frame. Results are read from the counts of a Watcher on
 * the box's own object, from isVisible, and from pixels of the last frame.
 */
#include "RenderTestSupport.h"
#include "engine/scene/Layers.h"

namespace engine::testing {
namespace {

/// Counts the notices its object's renderer gets.
class Watcher : public Component, public IVisibilityReceiver {
public:
    int shown = 0;
    int hidden = 0;
    void OnBecameVisible() override { ++shown; }
    void OnBecameInvisible() override { ++hidden; }
};

using VisibilityTest = RenderTest;

TEST_F(VisibilityTest, NoticesComeAsAnObjectEntersAndLeavesTheView) {
    MakeCamera();  // sees x -5..5, y -10..10
    SpriteRenderer* box = MakeBox("box", {20, 0, 0}, {1, 1}, Color::white());
    auto* watcher = box->sceneObject()->AddComponent<Watcher>();
    struct Step {
        const char* what;
        Vector3 position;
        int shown, hidden;
    };
    // The steps build on each other, and the counts are running totals. The box is 1 wide and the
    // view ends at x = 5: at 5.4 its left edge is at 4.9, still inside, and at 5.6 it is at 5.1,
    // outside.
    const Step steps[] = {
        {"starts outside: nothing", {20, 0, 0}, 0, 0},
        {"enters", {0, 0, 0}, 1, 0},
        {"stays in view: no repeat", {2, 3, 0}, 1, 0},
        {"overlapping the edge still counts", {5.4f, 0, 0}, 1, 0},
        {"leaves", {5.6f, 0, 0}, 1, 1},
        {"comes back", {0, -9, 0}, 2, 1},
    };
    for (const Step& s : steps) {
        box->transform().set_position(s.position);
        harness.Step(1);
        EXPECT_EQ(watcher->shown, s.shown) << s.what;
        EXPECT_EQ(watcher->hidden, s.hidden) << s.what;
        // Notices alternate here, so the box is in view just when it has been shown once more than
        // hidden.
        EXPECT_EQ(box->isVisible(), s.shown > s.hidden) << s.what;
    }
}

TEST_F(VisibilityTest, CullingMaskDecidesWhatIsDrawnAndSeen) {
    Camera* camera = MakeCamera();
    SpriteRenderer* water = MakeBox("water", {0, 0, 0}, {2, 2}, {0, 0, 1, 1});
    water->sceneObject()->set_layer(Layers::NameToLayer("Water"));
    auto* watcher = water->sceneObject()->AddComponent<Watcher>();
    // The mask is set before the first frame, so the water box has had no chance to be seen. Pixel
    // (50, 100) is the middle of the screen, where the box lies.
    camera->set_cullingMask(Layers::GetMask({"Default"}));
    harness.Step(1);
    EXPECT_EQ(Pixel(50, 100), Rgb(0, 0, 0)) << "a layer left out of the mask is not drawn";
    EXPECT_EQ(watcher->shown, 0) << "nor seen";
    camera->set_cullingMask(Layers::GetMask({"Default", "Water"}));
    harness.Step(1);
    EXPECT_EQ(Pixel(50, 100), Rgb(0, 0, 255));
    EXPECT_EQ(watcher->shown, 1);
}

TEST_F(VisibilityTest, AnotherCameraKeepsItVisibleAndDisablingIsSilent) {
    // This camera sees x from -105 to -95, so the box at 0 is out of its view and in the other's.
    MakeCamera("Left")->transform().set_position({-100, 0, -10});
    MakeCamera("Right")->transform().set_position({0, 0, -10});
    SpriteRenderer* box = MakeBox("box", {0, 0, 0}, {1, 1}, Color::white());
    auto* watcher = box->sceneObject()->AddComponent<Watcher>();
    harness.Step(1);
    EXPECT_EQ(watcher->shown, 1) << "seen by one camera of two";
    box->set_enabled(false);
    harness.Step(1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(watcher->hidden, 0) << "a disabled renderer goes invisible without a notice";
    box->set_enabled(true);
    harness.Step(1);
    EXPECT_EQ(watcher->shown, 2) << "and is announced again when it shows";
}

TEST_F(VisibilityTest, CamerasDrawByDepthIntoTheirViewports) {
    Camera* back = MakeCamera("Back", 10, {1, 0, 0, 1});
    back->set_depth(0);
    Camera* front = MakeCamera("Front", 10, {0, 1, 0, 1});
    front->set_depth(1);
    // The rect is in fractions of the screen: x from 0.5, half as wide, full height, so columns 50
    // to 99.
    front->set_rect({0.5f, 0, 0.5f, 1});
    harness.Step(1);
    EXPECT_EQ(Pixel(10, 100), Rgb(255, 0, 0)) << "left half: the back camera";
    EXPECT_EQ(Pixel(90, 100), Rgb(0, 255, 0)) << "right half: the deeper camera on top";
    front->set_depth(-1);
    harness.Step(1);
    EXPECT_EQ(Pixel(90, 100), Rgb(255, 0, 0)) << "drawn first, then covered";
}

}  // namespace
}  // namespace engine::testing
