/*
 * Compares pixels along the ways a picture leaves the renderer: PNG files, render textures, the
 * headless screen and an SDL window. Most tests build a scene with the RenderTest helpers, step
 * the harness to draw a frame and read single pixels, at 10 pixels a world unit with y running
 * down from the top. The windowed tests make their own harness instead, because the screen has to
 * be configured before it is opened. Where the video driver gives no window they skip.
 */
#include <SDL.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Layers.h"

namespace engine::testing {
namespace {

using CaptureTest = RenderTest;

TEST_F(CaptureTest, PngRoundTripKeepsEveryPixelAndBadBytesAreRefused) {
    Texture2D original(3, 2);
    original.SetPixel32(0, 0, {255, 0, 0, 255});
    original.SetPixel32(2, 0, {0, 255, 0, 128});
    // A fully transparent pixel must keep its colour as well; a round trip that multiplied colour
    // by alpha would turn it into zeros.
    original.SetPixel32(1, 1, {10, 20, 30, 0});
    Bytes png = original.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    auto decoded = Texture2D::TryDecode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->GetPixels32(), original.GetPixels32());

    auto file = std::filesystem::path(::testing::TempDir()) / "roundtrip.png";
    ASSERT_TRUE(original.TrySavePNG(file));
    auto loaded = Texture2D::TryLoad(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetPixels32(), original.GetPixels32());

    Bytes garbage{1, 2, 3, 4};
    EXPECT_EQ(Texture2D::TryDecode(garbage), nullptr);
    EXPECT_TRUE(harness.log().Contains("could not be decoded"));
}

TEST_F(CaptureTest, CameraIntoATextureLeavesOutExcludedLayersAndTheUiCameraDrawsOver) {
    // The photo capture: the main camera without some layers, then the UI camera with only the UI layer.
    const int ui = Layers::NameToLayer("UI"), water = Layers::NameToLayer("Water");
    Camera* main = MakeCamera("Main", 10, {0, 0, 0, 1});
    Camera* uiCamera = MakeCamera("UiCamera", 10, {0, 0, 0, 0});
    uiCamera->sceneObject()->set_tag("Untagged");
    // The UI camera draws second into the same texture, so clearing it would wipe the world
    // already there.
    uiCamera->set_clearFlags(CameraClearFlags::Nothing);
    uiCamera->set_depth(5);
    uiCamera->set_cullingMask(1u << ui);
    // The two masks are complements, so the button is drawn by the UI camera alone.
    main->set_cullingMask(~(1u << ui));
    MakeBox("world", {-2.5f, 0, 0}, {2, 2}, {1, 0, 0, 1});
    MakeBox("splash", {2.5f, 0, 0}, {2, 2}, {0, 0, 1, 1})->sceneObject()->set_layer(water);
    // World y -5 lies 50 pixels below the middle row 100, so the button is looked for at (50,
    // 150).
    MakeBox("button", {0, -5, 0}, {2, 2}, {0, 1, 0, 1})->sceneObject()->set_layer(ui);
    harness.Step(1);
    EXPECT_EQ(Pixel(75, 100), Rgb(0, 0, 255)) << "the screen shows the water layer";

    auto target = std::make_shared<RenderTexture>(100, 200);
    std::uint32_t mask = main->cullingMask();
    // Water is taken out for this one render. The target and mask are put back afterwards, so the
    // camera draws to the screen with its former layers again.
    main->set_cullingMask(mask & ~(1u << water));
    main->set_targetTexture(target);
    main->Render();
    main->set_targetTexture(nullptr);
    main->set_cullingMask(mask);
    uiCamera->set_targetTexture(target);
    uiCamera->Render();
    uiCamera->set_targetTexture(nullptr);

    auto photo = std::make_shared<Texture2D>(100, 200);
    ASSERT_TRUE(photo->ReadPixels(target.get(), {0, 0, 100, 200}));
    EXPECT_EQ(photo->GetPixel32(25, 100), Rgb(255, 0, 0)) << "world layer";
    EXPECT_EQ(photo->GetPixel32(75, 100), Rgb(0, 0, 0)) << "excluded layer left out";
    EXPECT_EQ(photo->GetPixel32(50, 150), Rgb(0, 255, 0)) << "UI drawn over";
    EXPECT_EQ(Pixel(75, 100), Rgb(0, 0, 255)) << "the screen itself is untouched";
}

/// Draws a small scene in a window (the test run's SDL video driver) or off-screen.
std::vector<Color32> DrawInDisplay(bool windowed, bool* wasWindowed) {
    // The harness ends with the call, so each picture comes from a scene of its own; the pixels
    // are returned by value and outlive it.
    morvella::testing::HarnessOptions options;
    options.screenWidth = 100;
    options.screenHeight = 200;
    morvella::testing::Harness harness(options);
    Screen::Configure({100, 200, windowed, "test"});
    Screen::Open();
    *wasWindowed = Screen::isWindowed();
    SceneObject* eye = SceneObject::Create("Camera");
    eye->transform().set_position({0, 0, -10});
    Camera* camera = eye->AddComponent<Camera>();
    camera->set_orthographicSize(10);
    camera->set_backgroundColor({0.2f, 0.3f, 0.4f, 1});
    SceneObject* box = SceneObject::Create("box");
    box->transform().set_position({1, 2, 0});
    box->transform().set_rotation(30);
    auto* shape = box->AddComponent<SpriteRenderer>();
    // A turned ellipse with alpha 0.75 brings curved edges and blending into the comparison, not
    // just flat fills.
    shape->set_shape(SpriteShape::Circle);
    shape->set_size({5, 3});
    shape->set_color({1, 0.5f, 0, 0.75f});
    harness.Step(2);
    return harness.Capture()->GetPixels32();
}

TEST(WindowedCaptureTest, WindowedAndHeadlessFramesAreTheSamePixels) {
    bool windowed = false;
    auto offscreen = DrawInDisplay(false, &windowed);
    EXPECT_FALSE(windowed);
    auto inWindow = DrawInDisplay(true, &windowed);
    // Without a window both pictures would be off-screen ones and their equality would prove
    // nothing.
    if (!windowed) GTEST_SKIP() << "no video driver for a window (the test script uses SDL's dummy driver)";
    EXPECT_EQ(inWindow, offscreen);
}

TEST(WindowedCaptureTest, AResizedWindowShowsThePictureLetterboxedAndMapsPointsBack) {
    morvella::testing::HarnessOptions options;
    options.screenWidth = 100;
    options.screenHeight = 200;
    morvella::testing::Harness harness(options);
    Screen::Configure({100, 200, true, "test"});
    Screen::Open();
    SDL_Window* window = RenderModule::Current()->display().window();
    if (!window) GTEST_SKIP() << "no video driver for a window";
    // The picture's 200 rows fill the height at scale 1, which leaves (300 - 100) / 2 = 100 pixels
    // of bar on either side.
    SDL_SetWindowSize(window, 300, 200);  // wider: the picture sits in the middle third
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != 300 || h != 200) GTEST_SKIP() << "this video driver does not resize windows";
    // Window points count y down from the top and screen points up from the bottom: (110, 190)
    // becomes (110 - 100, 200 - 190) = (10, 10).
    const std::pair<Vector2, Vector2> points[] = {
        {{100, 200}, {0, 0}},     // bottom-left of the picture
        {{200, 0}, {100, 200}},   // top-right
        {{150, 100}, {50, 100}},  // centre
        {{110, 190}, {10, 10}},
    };
    for (auto [inWindow, onScreen] : points) EXPECT_EQ(Screen::WindowToScreenPoint(inWindow), onScreen);
    EXPECT_EQ(Screen::width(), 100) << "resizing the window keeps the picture's size";

    SceneObject* eye = SceneObject::Create("Camera");
    eye->AddComponent<Camera>()->set_backgroundColor({1, 0, 0, 1});
    harness.Step(1);
    // The surface is read after the step, once a frame has been drawn into the window.
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_TRUE(shown);
    auto at = [&](int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        // The pitch is a row's length in bytes, padding included; dividing by 4 gives an index in
        // 32-bit pixels, the format this read relies on.
        Uint32 p = static_cast<Uint32*>(shown->pixels)[y * shown->pitch / 4 + x];
        SDL_GetRGB(p, shown->format, &r, &g, &b);
        return Rgb(r, g, b);
    };
    EXPECT_EQ(at(150, 100), Rgb(255, 0, 0)) << "the picture in the middle";
    EXPECT_EQ(at(20, 100), Rgb(0, 0, 0)) << "bars beside it";
}

/// Passes its camera's picture through a tinting material.
class Tint : public Component, public ICameraImageEffect {
public:
    std::shared_ptr<Material> material = std::make_shared<Material>();
    void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
        Graphics::Blit(source, destination, material.get());
    }
};

TEST_F(CaptureTest, ImageEffectCopiesTheCameraPictureThroughItsMaterial) {
    Camera* camera = MakeCamera("Camera", 10, {0, 0, 0, 1});
    // The effect sits on the camera's own object, which is how it comes to receive that camera's
    // picture.
    auto* tint = camera->sceneObject()->AddComponent<Tint>();
    tint->material->set_color({1, 0, 0, 1});
    MakeBox("white", {0, 0, 0}, {2, 2}, Color::white());
    harness.Step(1);
    EXPECT_EQ(Pixel(50, 100), Rgb(255, 0, 0)) << "white through a red tint";
    // Disabling the component takes it out of the picture's path, so the next frame shows the box
    // in its own white.
    tint->set_enabled(false);
    harness.Step(1);
    EXPECT_EQ(Pixel(50, 100), Rgb(255, 255, 255));
}

/// A screen-space drawer with a clip, as the UI toolkit draws.
class Overlay : public IScreenDrawer {
public:
    int order = 0;
    Color color = Color::white();
    // Larger than the 100 x 200 screen, so a drawer that leaves it alone is not cut.
    Rect clip{0, 0, 1000, 1000};
    int screenOrder() const override { return order; }
    void DrawScreen(DrawContext& context) override {
        context.PushClipRect(clip);
        context.FillRect({0, 0, 100, 50}, color);  // the bottom quarter of the screen
        // Push and pop are paired so that this clip does not carry over to whatever draws next.
        context.PopClipRect();
    }
};

TEST_F(CaptureTest, ScreenDrawersGoOverTheCamerasInOrderAndClip) {
    MakeCamera("Camera", 10, {0, 0, 0, 1});
    // The box spans y -10 to -6, image rows 160 to 199, so it lies under the strip and row 190
    // would be blue without the drawers.
    MakeBox("world", {0, -8, 0}, {10, 4}, {0, 0, 1, 1});
    Overlay top, below;
    top.order = 2;
    top.color = {1, 0, 0, 1};
    top.clip = {0, 0, 50, 200};  // left half only
    below.order = 1;
    below.color = {0, 1, 0, 1};
    // The drawer with the higher order is added first, so it ends on top by its order and not by
    // when it was added.
    Graphics::AddScreenDrawer(&top);
    Graphics::AddScreenDrawer(&below);
    harness.Step(1);
    // Graphics was given pointers to locals of this test, so both are taken out before they go out
    // of scope.
    Graphics::RemoveScreenDrawer(&top);
    Graphics::RemoveScreenDrawer(&below);
    EXPECT_EQ(Pixel(20, 190), Rgb(255, 0, 0)) << "higher order on top";
    // x = 80 is outside the upper drawer's clip, which ends at 50, so the lower one shows there.
    EXPECT_EQ(Pixel(80, 190), Rgb(0, 255, 0)) << "clipped away on the right";
    EXPECT_EQ(Pixel(50, 100), Rgb(0, 0, 0)) << "the rest of the screen is the camera's";
}

}  // namespace
}  // namespace engine::testing
