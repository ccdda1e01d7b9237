// The photo capture and the share: captures one at a time with the cameras given back as they
// were, the UI camera drawing only its layers over the main camera's picture; the share writing
// an RGB PNG into the data folder's share folder and calling back within StartShare.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../engine/render/RenderTestSupport.h"
#include "engine/platform/Files.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "online/SNSShare.h"
#include "online/ScreenShotter.h"
#include "startup/GlobalSceneUI.h"

namespace morvella::testing {
namespace {

using engine::Color32;
using engine::testing::Rgb;
using Picture = ScreenShotter::Picture;

class CaptureTest : public engine::testing::RenderTest {
protected:
    CaptureTest() {
        // ui and water are set by their member initialisers, which run before this body, so the
        // masks are built from the looked-up layer numbers.
        shotter = engine::SceneObject::Create("ScreenShotter")->AddComponent<ScreenShotter>();
        shotter->set_mainCameraExcludeLayerMask(1u << water);
        shotter->set_uiLayerMask(1u << ui);
    }

    /// A main camera with a red box on an excluded layer and a blue one on the default layer;
    /// a UI camera (clearing nothing) with a green panel on a camera canvas at the bottom.
    void MakeStage() {
        main = MakeCamera("Main", 10, {0, 0, 0, 1});
        // The view is 100 pixels wide and shows 10 pixels a unit, so x = -2.5 puts the blue box
        // around column 50 - 25 = 25 and x = 2.5 puts the red one around column 75, both at the
        // middle row 100.
        MakeBox("blue", {-2.5f, 0, 0}, {2, 2}, {0, 0, 1, 1});
        MakeBox("red", {2.5f, 0, 0}, {2, 2}, {1, 0, 0, 1})->sceneObject()->set_layer(water);
        engine::SceneObject* eye = engine::SceneObject::Create("UICamera");
        eye->transform().set_position({0, 0, -10});
        uiCamera = eye->AddComponent<engine::Camera>();
        // Clearing depth but not colour keeps what the main camera has drawn, so the UI lands over
        // the picture and not on a blank one.
        uiCamera->set_clearFlags(engine::CameraClearFlags::DepthOnly);
        uiCamera->set_depth(5);
        // Wider than the shotter's uiLayerMask by layer 0, so a mask left at the capture's value
        // differs from this one and the test of the restored masks can see it.
        uiCamera->set_cullingMask((1u << ui) | 1u);
        // The provider is how the shotter comes to know the UI camera; both sit on one object and
        // go together when it is destroyed.
        eye->AddComponent<ScreenShotterInfoProvider>()->set_uiCamera(uiCamera);

        engine::SceneObject* hud = engine::SceneObject::Create("HUD");
        hud->set_layer(ui);
        hud->AddComponent<engine::RectTransform>();
        auto* canvas = hud->AddComponent<engine::Canvas>();
        // A canvas of this mode is drawn by its worldCamera, so the label gets into a picture
        // through the UI camera.
        canvas->set_renderMode(engine::RenderMode::ScreenSpaceCamera);
        canvas->set_worldCamera(uiCamera);
        engine::SceneObject* label = engine::SceneObject::Create("Label");
        label->transform().SetParent(&hud->transform(), false);
        auto* rect = label->AddComponent<engine::RectTransform>();
        // Stretched over the full width and standing on the bottom edge, 40 high: rows 160 to 199
        // of 200, counted from the top, which is why the tests look for green at row 190.
        rect->set_anchorMin({0, 0});
        rect->set_anchorMax({1, 0});
        rect->set_pivot({0.5f, 0});
        rect->set_sizeDelta({0, 40});
        label->AddComponent<engine::Image>()->set_color({0, 1, 0, 1});
        harness.Step(1);
    }

    const int ui = engine::Layers::NameToLayer("UI");
    const int water = engine::Layers::NameToLayer("Water");
    ScreenShotter* shotter = nullptr;
    engine::Camera* main = nullptr;
    engine::Camera* uiCamera = nullptr;
};

TEST_F(CaptureTest, MainCameraAndUiLeavesOutTheExcludedLayerAndDrawsTheUiOverIt) {
    MakeStage();
    struct Case {
        ScreenShotter::Mode mode;
        bool label;
    };
    for (const Case& c :
         {Case{ScreenShotter::Mode::MainCameraAndUI, true}, Case{ScreenShotter::Mode::MainCamera, false}}) {
        Picture photo;
        shotter->Take(c.mode, [&](Picture p) { photo = std::move(p); });
        ASSERT_TRUE(photo) << "a camera capture is done within its first step";
        ASSERT_EQ(photo->width(), 100);
        ASSERT_EQ(photo->height(), 200);
        EXPECT_EQ(photo->GetPixel32(25, 100), Rgb(0, 0, 255)) << "the blue box";
        EXPECT_EQ(photo->GetPixel32(75, 100), Rgb(0, 0, 0)) << "the red box's layer is left out";
        EXPECT_EQ(photo->GetPixel32(50, 190), c.label ? Rgb(0, 255, 0) : Rgb(0, 0, 0)) << "the UI label";
        EXPECT_EQ(photo->GetPixel32(25, 10), Rgb(0, 0, 0)) << "the UI camera cleared nothing";
    }
    // The screen is drawn again after the captures; red shows at column 75 only if the main
    // camera's mask was put back.
    harness.Step(1);
    EXPECT_EQ(Pixel(75, 100), Rgb(255, 0, 0)) << "the screen still shows the excluded layer";
}

TEST_F(CaptureTest, TheCamerasGetTheirMasksAndTargetsBack) {
    MakeStage();
    // A target of its own, unlike the UI camera's null, tells restoring apart from merely clearing
    // the target.
    auto ownTarget = std::make_shared<engine::RenderTexture>(10, 10);
    main->set_targetTexture(ownTarget);
    const std::uint32_t mainMask = main->cullingMask(), uiMask = uiCamera->cullingMask();
    shotter->Take(ScreenShotter::Mode::MainCameraAndUI, [](Picture) {});
    EXPECT_EQ(main->targetTexture(), ownTarget);
    EXPECT_EQ(main->cullingMask(), mainMask);
    EXPECT_EQ(uiCamera->targetTexture(), nullptr);
    EXPECT_EQ(uiCamera->cullingMask(), uiMask);
    EXPECT_FALSE(shotter->isTaking());
}

TEST_F(CaptureTest, WithoutAUiCameraTheMainCameraAlone) {
    MakeStage();
    engine::Destroy(uiCamera->sceneObject());
    harness.Step(1);
    Picture photo;
    shotter->Take(ScreenShotter::Mode::MainCameraAndUI, [&](Picture p) { photo = std::move(p); });
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->GetPixel32(25, 100), Rgb(0, 0, 255));
    EXPECT_EQ(photo->GetPixel32(50, 190), Rgb(0, 0, 0)) << "no UI";
}

TEST_F(CaptureTest, DefaultTakesTheDrawnScreenAtTwoFrameEndsAsAnOpaquePicture) {
    MakeStage();
    Picture photo;
    int calls = 0;
    // Take returns with the capture still running, since this mode reads the screen once a frame
    // is drawn. The callback writes to locals by reference, so the steps that finish it must run
    // within this test.
    shotter->Take(ScreenShotter::Mode::Default, [&](Picture p) {
        photo = std::move(p);
        ++calls;
    });
    EXPECT_TRUE(shotter->isTaking());
    harness.Step(1);
    EXPECT_EQ(calls, 0) << "read at the first frame's end, handed over at the next";
    harness.Step(1);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->GetPixel32(75, 100), Rgb(255, 0, 0)) << "the screen as drawn, every layer";
    EXPECT_EQ(photo->GetPixel32(50, 190), Rgb(0, 255, 0)) << "UI included";
    for (const Color32& pixel : photo->GetPixels32()) ASSERT_EQ(pixel.a, 255);
    harness.Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shotter->isTaking());
}

TEST_F(CaptureTest, CapturesAskedForTogetherComeOneAfterTheOtherInAskingOrder) {
    MakeStage();
    std::vector<std::string> order;
    shotter->Take(ScreenShotter::Mode::Default, [&](Picture p) { order.push_back(p ? "screen" : "none"); });
    // On its own this capture would finish within Take. Here it has to queue, because the screen
    // capture before it is still between its two frame ends.
    shotter->Take(ScreenShotter::Mode::MainCamera,
                  [&](Picture p) { order.push_back(p ? "camera" : "none"); });
    shotter->Take(ScreenShotter::Mode::Default, [&](Picture p) { order.push_back(p ? "screen 2" : "none"); });
    EXPECT_TRUE(order.empty()) << "the camera capture waits for the screen capture";
    harness.Step(8);
    EXPECT_EQ(order, (std::vector<std::string>{"screen", "camera", "screen 2"})) << "each delivered once";
}

TEST_F(CaptureTest, AnUnknownModeEndsWithoutCallingBack) {
    MakeStage();
    int calls = 0;
    // 7 lies outside the modes the shotter handles. The busy state has to end even though there is
    // no picture, or later captures would keep waiting; the camera capture below shows that the
    // way is free.
    shotter->Take(static_cast<ScreenShotter::Mode>(7), [&](Picture) { ++calls; });
    harness.Step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(shotter->isTaking()) << "the next capture may start";
    shotter->Take(ScreenShotter::Mode::MainCamera, [&](Picture) { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(CaptureTest, TheDebugPreviewShowsEachPictureInTurnForFiveSeconds) {
    MakeStage();
    engine::SceneObject* canvas = engine::SceneObject::Create("GlobalCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::SceneObject* preview = engine::SceneObject::Create("ScreenShotImage");
    preview->transform().SetParent(&canvas->transform(), false);
    preview->AddComponent<engine::RectTransform>();
    auto* image = preview->AddComponent<engine::RawImage>();
    preview->SetActive(false);
    engine::ReadContext context("capture test");
    // The JSON names the object by path. The reference is deferred while reading and is set by
    // ResolveDeferred, so that call must come before the preview is used.
    context.objectsByPath["preview"] = preview;
    auto* global = canvas->AddComponent<GlobalSceneUI>();
    engine::ReadFields(nlohmann::json{{"_screenShotImage", "preview"}}, *global, context);
    context.ResolveDeferred();
    harness.Step(1);

    // Both keys in one frame: the screen, then the main camera, one after the other.
    harness.Key(engine::KeyCode::S, true);
    harness.Key(engine::KeyCode::M, true);
    harness.Step(1);
    shotter->DebugScreenshot();
    harness.Step(3);
    EXPECT_TRUE(shotter->isDuringDebugDisplay());
    EXPECT_TRUE(preview->activeSelf());
    const std::shared_ptr<engine::Texture> first = image->texture();
    ASSERT_TRUE(first);
    EXPECT_EQ(preview->GetComponent<engine::RectTransform>()->sizeDelta(), (engine::Vector2{25, 50}))
        << "a quarter";
    // At 60 steps a second, 5 * 60 = 300 steps are one picture's five seconds, and 5 more let the
    // next one take over. The second wait ends the last turn, after which the object is hidden and
    // its texture let go.
    harness.Step(5 * 60 + 5);
    EXPECT_TRUE(shotter->isDuringDebugDisplay()) << "the second picture's turn";
    EXPECT_NE(image->texture(), first);
    harness.Step(5 * 60 + 5);
    EXPECT_FALSE(shotter->isDuringDebugDisplay());
    EXPECT_FALSE(preview->activeSelf());
    EXPECT_EQ(image->texture(), nullptr);
}

// ---- the share ----------------------------------------------------------------------------

class ShareTest : public ::testing::Test {
protected:
    // The share writes into the data folder, so each test gets a private one; a file left by
    // another test could make a check pass.
    ShareTest() : harness({.privateDataFolder = true}) {
        share = engine::SceneObject::Create("SNSShare")->AddComponent<SNSShare>();
        harness.Step(1);
    }

    static std::shared_ptr<engine::Texture2D> Photo() {
        auto photo = std::make_shared<engine::Texture2D>(4, 6);
        // Half transparent, so that saving it as RGB has an alpha channel to drop. The size of 4
        // by 6 makes (3, 5) the far corner, which the read-back checks.
        photo->Fill({200, 40, 10, 128});
        return photo;
    }
    static std::filesystem::path ShareFolder() {
        return engine::Files::DataFolder() / engine::DesktopShareSheet::kFolderName;
    }
    // Reads back what the desktop sheet wrote. Without a file the result is a null json, which is
    // how a test tells that nothing reached the sheet.
    static nlohmann::json Intent() {
        std::string text;
        if (!engine::Files::TryReadText(ShareFolder() / engine::DesktopShareSheet::kIntentFileName, text))
            return {};
        return nlohmann::json::parse(text);
    }

    Harness harness;
    SNSShare* share = nullptr;
};

TEST_F(ShareTest, EmptyTextsStillShareTheRgbPictureAndCallBackWithinTheCall) {
    BaseSNSShare::Contents contents;
    contents._image = Photo();
    contents._imageFilename = "MorvellaShareImage.png";
    int calls = 0;
    share->StartShare(contents, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "called back before StartShare returned";
    EXPECT_FALSE(share->isSharing());
    const std::filesystem::path file = ShareFolder() / "MorvellaShareImage.png";
    EXPECT_TRUE(harness.log().Contains("[SNSShare] Saving temporary file " + file.string()));
    engine::Bytes png;
    ASSERT_TRUE(engine::Files::TryReadBytes(file, png));
    // A PNG starts with an 8-byte signature and the 8 bytes of IHDR length and type, then width,
    // height and bit depth: 16 + 4 + 4 + 1 = 25, so byte 25 is the colour type. The size check
    // keeps that read inside the buffer.
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[25], 2) << "colour type RGB";
    auto read = engine::Texture2D::TryDecode(png);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetPixel32(3, 5), Rgb(200, 40, 10));
    const nlohmann::json intent = Intent();
    EXPECT_EQ(intent["stream"], file.string());
    EXPECT_EQ(intent["text"], "");
    EXPECT_EQ(intent["subject"], "");
    EXPECT_EQ(intent["type"], "image/*");
    EXPECT_EQ(intent["chooserTitle"], "Share Via");
    EXPECT_FALSE(engine::Files::Exists(engine::Files::DataFolder() / "MorvellaShareImage.png"))
        << "never beside the save file";
}

TEST_F(ShareTest, OneShareAtATime) {
    // A sheet that calls back later, as a phone's could.
    struct LaterSheet : engine::ShareSheet {
        // Points to the test's own list, because ownership of the sheet passes to Install and the
        // test keeps no handle on it.
        std::vector<std::function<void()>>* pending;
        explicit LaterSheet(std::vector<std::function<void()>>* p) : pending(p) {}
        void Share(const engine::ShareRequest&, std::function<void()> onDone) override {
            pending->push_back(std::move(onDone));
        }
    };
    std::vector<std::function<void()>> pending;
    engine::ShareSheet::Install(std::make_unique<LaterSheet>(&pending));
    BaseSNSShare::Contents contents;
    contents._image = Photo();
    contents._imageFilename = "a.png";
    int first = 0, second = 0;
    share->StartShare(contents, [&] { ++first; });
    // Dropped, not queued: second ends at 1 from the third share alone, so this callback is not
    // run.
    share->StartShare(contents, [&] { ++second; });
    ASSERT_EQ(pending.size(), 1u) << "the second share started nothing";
    EXPECT_TRUE(share->isSharing());
    pending.front()();
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(share->isSharing());
    share->StartShare(contents, [&] { ++second; });
    EXPECT_EQ(pending.size(), 2u) << "the next share starts once the first has called back";
    pending.back()();
    EXPECT_EQ(second, 1);
}

TEST_F(ShareTest, AFailedWriteStillCallsBackAndFreesTheShare) {
    BaseSNSShare::Contents contents;
    contents._image = Photo();
    contents._imageFilename = "blocked.png";
    // A folder where the picture should go: the write fails.
    std::filesystem::create_directories(ShareFolder() / "blocked.png" / "inside");
    harness.ExpectErrors("blocked.png");
    int calls = 0;
    share->StartShare(contents, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(share->isSharing());
    EXPECT_TRUE(harness.log().Contains("the picture could not be saved"));
    EXPECT_TRUE(Intent().is_null()) << "nothing handed to the sheet";
    // A missing picture ends the same way as a failed write: the callback still comes, so a caller
    // that waits for it is not left hanging.
    contents._image = nullptr;
    share->StartShare(contents, [&] { ++calls; });
    EXPECT_EQ(calls, 2) << "no picture: a warning and the callback";
}

TEST_F(ShareTest, AFileNameThatIsNoPlainNameGivesTheDefault) {
    const std::filesystem::path folder = ShareFolder();
    struct Case {
        const char* name;
        std::filesystem::path path;
    };
    // A name with a slash or a backslash, a bare pair of dots or an empty name is replaced whole
    // rather than cut to its last part, so sub/dir.png does not become dir.png. One of the six is
    // kept, hence the five warnings.
    const Case cases[] = {
        {"Photo.png", folder / "Photo.png"},
        {"../player", folder / "MorvellaShareImage.png"},
        {"..", folder / "MorvellaShareImage.png"},
        {"sub/dir.png", folder / "MorvellaShareImage.png"},
        {"back\\slash.png", folder / "MorvellaShareImage.png"},
        {"", folder / "MorvellaShareImage.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(SNSShare::ImagePath(c.name), c.path) << c.name;
    EXPECT_EQ(harness.log().Count("is not a plain file name"), 5);

    BaseSNSShare::Contents contents;
    contents._image = Photo();
    contents._imageFilename = "../player";
    // The same rule seen through StartShare: joined as it stands, ../player would leave the share
    // folder and name a file in the data folder above it.
    share->StartShare(contents, [] {});
    EXPECT_TRUE(engine::Files::Exists(folder / "MorvellaShareImage.png"));
    EXPECT_FALSE(engine::Files::Exists(engine::Files::DataFolder() / "player"))
        << "the save file is left alone";
}

}  // namespace
}  // namespace morvella::testing
