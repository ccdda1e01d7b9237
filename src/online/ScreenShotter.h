#pragma once
// Pictures for the stage's photos, one capture at a time in the order asked for. `Default` is
// the whole screen as drawn (read at a frame's end, made RGB at the next); `MainCamera` the main
// camera alone without the excluded layers; `MainCameraAndUI` that with the UI camera (named by
// the scene's `ScreenShotterInfoProvider`) drawing only the UI layers over it. The cameras get
// their masks and targets back. Placed in the global scene; it does nothing each frame.
//
//   {"type": "ScreenShotter", "_mainCameraExcludeLayerMask": 32, "_uiLayerMask": 32}
//   {"type": "ScreenShotterInfoProvider", "_uiCamera": "UICamera"}

#include <cstdint>
#include <functional>
#include <memory>

#include "core/singletons/Singleton.h"
#include "engine/render/Camera.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "stage/ending/PhotoCapture.h"

namespace engine {
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace morvella {

class ScreenShotterInfoProvider : public Global::Singleton<ScreenShotterInfoProvider> {
public:
    engine::Camera* uiCamera() const { return _uiCamera.get(); }
    void set_uiCamera(engine::Camera* camera) { _uiCamera = camera; }
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::Camera> _uiCamera;
};

class ScreenShotter : public Global::Singleton<ScreenShotter> {
public:
    enum class Mode : int { Default = 0, MainCamera = 1, MainCameraAndUI = 2 };
    using Picture = std::shared_ptr<engine::Texture2D>;

    /// Starts a capture; `callback` gets the new picture (the caller's from then on). A mode
    /// that is none of the three ends without calling back.
    void Take(Mode mode, std::function<void(Picture)> callback);
    engine::Routine TakeRoutine(Mode mode, const std::function<void(Picture)>& callback);

    /// Draws the main camera into `target` without the excluded layers.
    void RenderMainCamera(const std::shared_ptr<engine::RenderTexture>& target);
    /// Draws the UI camera's UI layers into `target` over what is there; nothing without one.
    void RenderUI(const std::shared_ptr<engine::RenderTexture>& target);
    /// The pixels of `target` as an opaque picture of width x height.
    static Picture GenerateTextureFromRenderTarget(const std::shared_ptr<engine::RenderTexture>& target,
                                                   int width, int height);

    /// A developer preview nothing calls: on the key S a `Default` capture, on M a `MainCamera`
    /// one, each shown in a corner of the global canvas for 5 s of real time, one after another.
    void DebugScreenshot();
    engine::Routine DebugDisplayOnGlobalUI(const Picture& texture);
    bool isDuringDebugDisplay() const { return _isDuringDebugDisplay; }

    bool isTaking() const { return _isTaking; }
    std::uint32_t mainCameraExcludeLayerMask() const { return _mainCameraExcludeLayerMask; }
    void set_mainCameraExcludeLayerMask(std::uint32_t mask) { _mainCameraExcludeLayerMask = mask; }
    std::uint32_t uiLayerMask() const { return _uiLayerMask; }
    void set_uiLayerMask(std::uint32_t mask) { _uiLayerMask = mask; }

    void Reflect(engine::Reflector& r) override;

private:
    std::uint32_t _mainCameraExcludeLayerMask = 0;
    std::uint32_t _uiLayerMask = 0;
    bool _isTaking = false;
    bool _isDuringDebugDisplay = false;
};

/// The stage's photo capture on the global scene's `ScreenShotter`, with the HUD's flash:
/// placed in "Main" in place of the plain screen capture.
///
///   {"type": "ScreenShotterPhotoCapture"}
class ScreenShotterPhotoCapture : public BasePhotoCapture {
public:
    void Take(ScreenshotMode mode, std::function<void(Picture)> done) override;
    void StartPhotoFlash(float seconds) override;
};

}  // namespace morvella
