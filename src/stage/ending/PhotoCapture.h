#pragma once
// Where the stage's photos come from: a capture that hands its picture back later (or never)
// and the HUD's white flash. The last one to wake is `Instance()`; the screen capture below
// takes the frame just drawn.
//
//   {"type": "ScreenPhotoCapture"}

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Texture2D;
}

namespace morvella {

enum class ScreenshotMode : int { MainCamera = 0, UI = 1, MainCameraAndUI = 2 };

class BasePhotoCapture : public engine::Component {
public:
    using Picture = std::shared_ptr<engine::Texture2D>;
    static BasePhotoCapture* Instance() { return _instance.get(); }
    /// Asks for a picture; `done` runs in a later frame with it (null when none could be had).
    virtual void Take(ScreenshotMode mode, std::function<void(Picture)> done) {}
    /// Starts the white flash of `seconds` of unscaled time.
    virtual void StartPhotoFlash(float seconds) {}

protected:
    void Awake() override { _instance = this; }

private:
    static inline engine::Ref<BasePhotoCapture> _instance;
};

/// The whole screen at the end of the frame.
class ScreenPhotoCapture : public BasePhotoCapture {
public:
    void Take(ScreenshotMode mode, std::function<void(Picture)> done) override;
};

}  // namespace morvella
