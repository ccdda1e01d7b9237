#pragma once
// The player's photos of the run, in the order taken (at most three), offered for sharing at
// the end. A photo plays the shutter and the flash, waits a frame, asks the capture for the
// picture and ends once the picture is in and the flash is over; a capture that brings none
// within 2 s of real time ends it with the photo spent and the list unchanged.
//
//   {"type": "GameScreenshot", "_maxCount": 3}

#include <functional>
#include <memory>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/routines/Routine.h"
#include "stage/ending/PhotoCapture.h"

namespace engine {
class Texture2D;
}

namespace morvella {

class GameScreenshot : public Global::Singleton<GameScreenshot> {
public:
    static constexpr float FlashSeconds = 0.5f;
    static constexpr float CaptureTimeoutSeconds = 2;

    const std::vector<std::shared_ptr<engine::Texture2D>>& screenshots() const { return _screenshots; }
    /// Photos the player may still take in this run.
    int remainingCount() const { return _remainingCount; }
    bool isTaking() const { return static_cast<bool>(_running) && _running.IsRunning(); }
    /// Ignored while a photo is being taken or none is left; `callback` runs when it is done.
    void TakeScreenshot(std::function<void()> callback);

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnDestroy() override { _screenshots.clear(); }

    std::vector<std::shared_ptr<engine::Texture2D>> _screenshots;
    ScreenshotMode _screenshotMode = ScreenshotMode::MainCameraAndUI;
    int _maxCount = 3;
    int _remainingCount = 0;

private:
    engine::Routine CaptureRoutine(const std::function<void()>& callback);

    engine::RoutineHandle _running;
};

}  // namespace morvella
