#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

using morvella::testing::Harness;
using namespace uitest;

/// 8 x 8 pixels: a red frame two pixels wide round a blue middle.
std::shared_ptr<Sprite> FramedSprite() {
    auto texture = std::make_shared<Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool frame = x < 2 || y < 2 || x >= 6 || y >= 6;
            texture->SetPixel32(x, y, frame ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
        }
    return Sprite::Create(texture);
}

Image* MakeImage(Transform& parent, std::shared_ptr<Sprite> sprite, Vector2 position, Vector2 size) {
    auto* rt = MakeElement("Image", parent, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size});
    auto* image = rt->sceneObject()->AddComponent<Image>();
    image->set_sprite(std::move(sprite));
    return image;
}

TEST(Image, SimpleSlicedFilledAndPlainPixels) {
    Harness harness;
    Canvas* canvas = MakeCanvas(1080, 1920);  // one pixel per unit; the screen's centre is (540, 960)
    auto sprite = FramedSprite();
    Image* sliced = MakeImage(canvas->transform(), sprite, {0, 300}, {200, 100});
    sliced->set_type(ImageType::Sliced);
    sliced->set_border({2, 2, 2, 2});
    Image* filled = MakeImage(canvas->transform(), nullptr, {0, 0}, {200, 100});
    filled->set_color({0, 1, 0, 1});
    filled->set_type(ImageType::Filled);
    filled->set_fillAmount(0.25f);
    Image* fitted = MakeImage(canvas->transform(), sprite, {0, -300}, {200, 80});
    fitted->set_preserveAspect(true);
    MakeImage(canvas->transform(), sprite, {0, -600}, {160, 80});  // simple: stretched
    harness.Step();

    std::shared_ptr<Texture2D> shot = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(shot);
    auto at = [&](float x, float y) {  // screen point -> pixel (the picture's rows run from the top)
        return shot->GetPixel32(static_cast<int>(x), shot->height() - 1 - static_cast<int>(y));
    };
    auto isRed = [](Color32 c) { return c.r > 200 && c.g < 40 && c.b < 40; };
    auto isBlue = [](Color32 c) { return c.b > 200 && c.r < 40 && c.g < 40; };
    auto isGreen = [](Color32 c) { return c.g > 200 && c.r < 40 && c.b < 40; };
    auto isBackground = [&](Color32 c) { return !isRed(c) && !isBlue(c) && !isGreen(c); };

    // Sliced: the frame stays two pixels wide however wide the image.
    EXPECT_TRUE(isRed(at(441, 1260)));
    EXPECT_TRUE(isBlue(at(443, 1260)));
    EXPECT_TRUE(isBlue(at(636, 1260)));
    EXPECT_TRUE(isRed(at(639, 1260)));
    EXPECT_TRUE(isRed(at(540, 1309)));
    EXPECT_TRUE(isBlue(at(540, 1306)));
    // Filled a quarter from the left, in its colour.
    EXPECT_TRUE(isGreen(at(445, 960)));
    EXPECT_TRUE(isGreen(at(488, 960)));
    EXPECT_TRUE(isBackground(at(492, 960)));
    // Kept square inside 200 x 80: 80 wide, centred; stretched: the frame grows with it.
    EXPECT_TRUE(isBackground(at(495, 660)));
    EXPECT_TRUE(isRed(at(502, 660)));
    EXPECT_TRUE(isBlue(at(540, 660)));
    EXPECT_TRUE(isRed(at(465, 360)));
    EXPECT_TRUE(isBlue(at(520, 360)));
}

}  // namespace
}  // namespace engine
