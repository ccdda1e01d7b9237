// Off-screen runs that make the screen's picture only when asked: the frames drawn for each
// setting, the read-back that makes a skipped picture, and what still happens without one
// (visibility notices, cameras feeding render textures).

#include <memory>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

class DrawOnDemandTest : public RenderTest {
protected:
    // The second argument is the drawing interval. With 0, a step makes no screen picture of its
    // own, which the tests below confirm through screenDrawn.
    DrawOnDemandTest() : RenderTest(MORVELLA_TEST_ASSETS, 0) {}
};

// Keeps the notices in order of arrival, true for visible and false for invisible, so a test can
// detect a repeated notice as well as a missing one.
class Watcher final : public Component, public IVisibilityReceiver {
public:
    void OnBecameVisible() override { heard.push_back(true); }
    void OnBecameInvisible() override { heard.push_back(false); }
    std::vector<bool> heard;
};

TEST(DrawEvery, TheFramesThatMakeThePicture) {
    struct Case {
        int drawEvery;
        std::vector<int> requested;
        std::vector<int> drawn;
    };
    // Each row is the interval, the frames with a request, and the frames expected to be drawn.
    // With 3 and a request at 4 the result is 3, 4, 6: the extra picture does not restart the
    // count, or the next one would fall on 7.
    const Case cases[] = {
        {1, {}, {1, 2, 3, 4, 5, 6}}, {0, {}, {}}, {0, {2, 5}, {2, 5}}, {3, {}, {3, 6}}, {3, {4}, {3, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawEvery);
        // A fresh harness for each case starts the frame count again, so frame numbers 1 to 6 hold
        // in every row.
        morvella::testing::Harness harness{
            {.screenWidth = 100, .screenHeight = 200, .drawEvery = c.drawEvery}};
        SceneObject::Create("Camera")->AddComponent<Camera>();
        std::vector<int> drawn;
        for (int frame = 1; frame <= 6; ++frame) {
            // The request has to come before the step, since it applies to the frame about to run.
            for (int r : c.requested)
                if (r == frame) Graphics::RequestPicture();
            harness.Step(1);
            ASSERT_EQ(Time::frameCount(), frame);
            if (Graphics::lastFrameStats().screenDrawn) drawn.push_back(frame);
        }
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST_F(DrawOnDemandTest, AReadBackMakesTheSkippedPictureOfTheSceneAsItStands) {
    MakeCamera("Camera", 10, {0, 0, 0, 1});
    SpriteRenderer* box = MakeBox("box", {0, 0, 0}, {2, 2}, {1, 0, 0, 1});
    harness.Step(1);
    EXPECT_FALSE(Graphics::lastFrameStats().screenDrawn);
    // The statistics are read before Pixel, because reading a pixel is what makes the skipped
    // picture.
    EXPECT_EQ(Graphics::lastFrameStats().drawCalls, 0);
    EXPECT_EQ(Pixel(50, 100), Rgb(255, 0, 0));
    box->set_color({0, 0, 1, 1});
    harness.Step(1);
    // The first read already produced a red picture. Blue here proves that a later frame makes
    // that picture stale and the next read draws again.
    EXPECT_EQ(Pixel(50, 100), Rgb(0, 0, 255)) << "not the older picture";
    EXPECT_EQ(Pixel(5, 5), Rgb(0, 0, 0));
}

TEST_F(DrawOnDemandTest, VisibilityIsHeardWithoutPictures) {
    Camera* camera = MakeCamera();
    SpriteRenderer* box = MakeBox("box", {0, 0, 0}, {2, 2}, {1, 0, 0, 1});
    auto* watcher = box->sceneObject()->AddComponent<Watcher>();
    harness.Step(1);
    // The view is 10 units wide, so a camera at x = 50 sees 45 to 55 and the box at -1 to 1 is
    // outside it. Moving back to 0 must bring a second visible notice.
    camera->transform().set_position({50, 0, -10});
    harness.Step(1);
    camera->transform().set_position({0, 0, -10});
    harness.Step(1);
    EXPECT_EQ(watcher->heard, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(Graphics::lastFrameStats().screenDrawn);
}

TEST_F(DrawOnDemandTest, ACameraFeedingATextureStillDraws) {
    MakeCamera("Screen", 10, {0, 0, 0, 1});
    Camera* feed = MakeCamera("Feed", 10, {0, 1, 0, 1});
    feed->sceneObject()->set_tag("Untagged");
    auto target = std::make_shared<RenderTexture>(20, 40);
    feed->set_targetTexture(target);
    harness.Step(1);
    EXPECT_FALSE(Graphics::lastFrameStats().screenDrawn);
    // The screen camera is skipped and the feeding one is counted, hence 1 and not 2.
    EXPECT_EQ(Graphics::lastFrameStats().cameras, 1);
    auto copy = target->ToTexture2D();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPixel32(3, 3), Rgb(0, 255, 0));
}

}  // namespace
}  // namespace engine::testing
