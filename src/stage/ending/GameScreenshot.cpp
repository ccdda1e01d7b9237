/*
 * Spends one photo of the allowance per accepted request and runs a routine that ends by calling
 * the caller's callback. The routine and the capture's answer share one flag, which becomes true
 * on the answer, on the timeout, or at once when there is no capture. The flash and the timeout
 * are both timed on unscaled time, so slow motion does not stretch them.
 */
#include "stage/ending/GameScreenshot.h"

#include "audio/BaseSEPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(GameScreenshot);

namespace {
constexpr engine::Logger kLog{"photo"};
}

void GameScreenshot::Reflect(engine::Reflector& r) {
    r("_maxCount", _maxCount, {0, 100})("_screenshotMode", _screenshotMode);
}

void GameScreenshot::Awake() {
    Singleton::Awake();
    _remainingCount = _maxCount;
}

void GameScreenshot::TakeScreenshot(std::function<void()> callback) {
    if (isTaking() || _remainingCount <= 0) return;
    // Taken off before the routine starts, so a photo that brings no picture is spent as well.
    _remainingCount -= 1;
    _running = StartRoutine(CaptureRoutine(callback));
}

engine::Routine GameScreenshot::CaptureRoutine(const std::function<void()>& callback) {
    // The parameter only refers to TakeScreenshot's argument, which is gone after the first wait,
    // so the routine keeps a copy.
    std::function<void()> done = callback;
    if (BaseSEPlayer* player = BaseSEPlayer::instance()) player->PlayCommonSE("Camera Shutter");
    BasePhotoCapture* capture = BasePhotoCapture::Instance();
    if (capture) capture->StartPhotoFlash(FlashSeconds);
    const float flashEnd = engine::Time::unscaledTime() + FlashSeconds;
    co_await engine::NextFrame();
    // The picture's answer, shared so that a late one after the routine's end lands nowhere.
    auto arrived = std::make_shared<bool>(capture == nullptr);
    if (capture) {
        std::weak_ptr<bool> alive = arrived;
        engine::Ref<GameScreenshot> self(this);
        capture->Take(_screenshotMode, [alive, self](BasePhotoCapture::Picture picture) {
            std::shared_ptr<bool> flag = alive.lock();
            // Refuses a second answer or one after the timeout, so a request adds at most one
            // picture.
            if (!flag || *flag) return;
            *flag = true;
            if (GameScreenshot* s = self.get(); s && picture) s->_screenshots.push_back(std::move(picture));
        });
    } else {
        kLog.Warning("no capture in the scene; the photo is spent without a picture");
    }
    const float deadline = engine::Time::unscaledTime() + CaptureTimeoutSeconds;
    // Both conditions must be met: a picture in at 0.1 s still waits for the flash to end at 0.5
    // s, while one in at 0.8 s ends the photo then.
    while (!*arrived || engine::Time::unscaledTime() < flashEnd) {
        if (!*arrived && engine::Time::unscaledTime() >= deadline) {
            kLog.Warning("the capture brought no picture within {} s", CaptureTimeoutSeconds);
            *arrived = true;  // a late picture is dropped
            break;
        }
        co_await engine::NextFrame();
    }
    while (engine::Time::unscaledTime() < flashEnd) co_await engine::NextFrame();
    if (done) done();
}

}  // namespace morvella
