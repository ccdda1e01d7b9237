/*
 * Makes pictures as textures and hands them to callbacks. Take starts a coroutine that waits its
 * turn on _isTaking, then either draws the cameras into an offscreen target and copies the pixels
 * out, or captures the finished screen. ScreenShotterPhotoCapture maps the stage's modes onto the
 * singleton, and the info provider lends it the scene's UI camera. A second flag,
 * _isDuringDebugDisplay, queues the debug previews in the same way.
 */
#include "online/ScreenShotter.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "startup/GlobalSceneUI.h"
#include "ui/MainSceneUI.h"

namespace morvella {

MV_REGISTER_COMPONENT(ScreenShotterInfoProvider);
MV_REGISTER_COMPONENT(ScreenShotter);
MV_REGISTER_COMPONENT(ScreenShotterPhotoCapture);

namespace {

const engine::Logger log{"capture"};

// Draws `camera` once into `target` with `mask`, then gives it its own back.
void RenderWith(engine::Camera& camera, std::uint32_t mask,
                const std::shared_ptr<engine::RenderTexture>& target) {
    // Mask and target are both saved before either is changed; without the restore below, the
    // camera would go on drawing into the picture's target with the wrong layers.
    const std::uint32_t oldMask = camera.cullingMask();
    std::shared_ptr<engine::RenderTexture> oldTarget = camera.targetTexture();
    camera.set_cullingMask(mask);
    camera.set_targetTexture(target);
    camera.Render();
    camera.set_targetTexture(std::move(oldTarget));
    camera.set_cullingMask(oldMask);
}

}  // namespace

void ScreenShotterInfoProvider::Reflect(engine::Reflector& r) {
    r("_uiCamera", _uiCamera);
}

void ScreenShotter::Reflect(engine::Reflector& r) {
    r("_mainCameraExcludeLayerMask", _mainCameraExcludeLayerMask)("_uiLayerMask", _uiLayerMask);
}

void ScreenShotter::Take(Mode mode, std::function<void(Picture)> callback) {
    StartRoutine(TakeRoutine(mode, callback));
}

engine::Routine ScreenShotter::TakeRoutine(Mode mode, const std::function<void(Picture)>& callbackIn) {
    // The routine can suspend while it waits its turn, so it needs its own copy of the callback;
    // the reference may be gone by then.
    const std::function<void(Picture)> callback = callbackIn;
    while (_isTaking) co_await engine::NextFrame{};
    // No suspension lies between the loop's last check and this line, so of several waiting
    // routines one goes on and the others wait again.
    _isTaking = true;
    switch (mode) {
        case Mode::MainCamera:
        case Mode::MainCameraAndUI: {
            const int width = engine::Screen::width();
            const int height = engine::Screen::height();
            auto target = std::make_shared<engine::RenderTexture>(width, height);
            // The main camera has to draw first, since the UI is laid over what the target already
            // holds.
            RenderMainCamera(target);
            if (mode == Mode::MainCameraAndUI) RenderUI(target);
            Picture picture = GenerateTextureFromRenderTarget(target, width, height);
            // The callback runs while _isTaking is still set, so a Take made from inside it waits
            // for a later frame.
            if (callback) callback(std::move(picture));
            break;
        }
        case Mode::Default: {
            co_await engine::EndOfFrame{};
            Picture screen = engine::ScreenCapture::CaptureScreenshotAsTexture();
            co_await engine::EndOfFrame{};
            if (!screen) {
                log.Warning("[ScreenShotter] no screen to capture");
                screen =
                    std::make_shared<engine::Texture2D>(engine::Screen::width(), engine::Screen::height());
            }
            // A picture of its own, as the screen's capture goes.
            auto picture = std::make_shared<engine::Texture2D>(screen->width(), screen->height());
            picture->SetPixels32(screen->GetPixels32());
            picture->MakeOpaque();
            screen.reset();
            if (callback) callback(std::move(picture));
            break;
        }
        // Breaking out rather than returning lets the flag below be cleared; otherwise later
        // captures would wait forever.
        default:
            log.Warning("[ScreenShotter] unknown capture mode {}", static_cast<int>(mode));
            break;
    }
    _isTaking = false;
}

void ScreenShotter::DebugScreenshot() {
    engine::Ref<ScreenShotter> self(this);
    auto preview = [self](Picture picture) {
        if (ScreenShotter* shotter = self.get(); shotter && picture)
            shotter->StartRoutine(shotter->DebugDisplayOnGlobalUI(picture));
    };
    // The two keys are tested independently: pressing both in one frame starts two captures, and
    // the second waits for the first.
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) Take(Mode::Default, preview);
    if (engine::Input::GetKeyDown(engine::KeyCode::M)) Take(Mode::MainCamera, preview);
}

engine::Routine ScreenShotter::DebugDisplayOnGlobalUI(const Picture& textureIn) {
    // This copy keeps the picture alive across the waits below, after the caller's reference has
    // gone.
    Picture texture = textureIn;
    while (_isDuringDebugDisplay) co_await engine::NextFrame{};
    GlobalSceneUI* global = GlobalSceneUI::instance();
    engine::Ref<engine::RawImage> image(global ? global->screenShotImage() : nullptr);
    // Leaves before the flag is set, so a missing image or picture does not block later previews.
    if (!image || !texture) co_return;
    _isDuringDebugDisplay = true;
    image->set_texture(texture);
    // Shows the picture at a quarter of its size per side: 1920 x 1080 becomes 480 x 270.
    if (auto* rect = image->sceneObject()->GetComponent<engine::RectTransform>())
        rect->set_sizeDelta({texture->width() / 4.0f, texture->height() / 4.0f});
    image->sceneObject()->SetActive(true);
    engine::WaitForSecondsRealtime shown(5);
    co_await shown;
    // The scene may have changed during the wait, so the image is looked up through the Ref again
    // before it is hidden and its texture released.
    if (engine::RawImage* shownImage = image.get()) {
        shownImage->sceneObject()->SetActive(false);
        shownImage->set_texture(nullptr);
    }
    texture.reset();
    _isDuringDebugDisplay = false;
}

void ScreenShotter::RenderMainCamera(const std::shared_ptr<engine::RenderTexture>& target) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // Clears the excluded bits from the camera's own mask: a mask of 255 with 32 excluded draws
    // with 223. Layers the camera does not draw anyway stay off.
    RenderWith(*camera, camera->cullingMask() & ~_mainCameraExcludeLayerMask, target);
}

void ScreenShotter::RenderUI(const std::shared_ptr<engine::RenderTexture>& target) {
    ScreenShotterInfoProvider* provider = ScreenShotterInfoProvider::instance();
    engine::Camera* camera = provider ? provider->uiCamera() : nullptr;
    if (!camera) return;
    // Here the mask replaces the camera's own instead of narrowing it, so a _uiLayerMask of 0
    // selects no layers.
    RenderWith(*camera, _uiLayerMask, target);
}

ScreenShotter::Picture ScreenShotter::GenerateTextureFromRenderTarget(
    const std::shared_ptr<engine::RenderTexture>& target, int width, int height) {
    auto picture = std::make_shared<engine::Texture2D>(width, height);
    // The rectangle starts at 0, 0 and spans the whole picture, so width and height should match
    // the target's size, as TakeRoutine ensures.
    if (target) picture->ReadPixels(target.get(), {0, 0, width, height});
    picture->MakeOpaque();
    return picture;
}

// Without a ScreenShotter the call only logs and done is not called, so a caller must not count on
// an answer.
void ScreenShotterPhotoCapture::Take(ScreenshotMode mode, std::function<void(Picture)> done) {
    ScreenShotter* shotter = ScreenShotter::instance();
    if (!shotter) {
        log.Warning("[ScreenShotter] none in the global scene; no picture");
        return;
    }
    // Default is also the fallback for any mode the two tests below do not name.
    ScreenShotter::Mode shot = ScreenShotter::Mode::Default;
    if (mode == ScreenshotMode::MainCamera) shot = ScreenShotter::Mode::MainCamera;
    if (mode == ScreenshotMode::MainCameraAndUI) shot = ScreenShotter::Mode::MainCameraAndUI;
    shotter->Take(shot, std::move(done));
}

void ScreenShotterPhotoCapture::StartPhotoFlash(float seconds) {
    if (MainSceneUI* ui = MainSceneUI::instance()) ui->StartPhotoFlash(seconds);
}

}  // namespace morvella
