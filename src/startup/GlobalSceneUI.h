#pragma once
// The global scene's canvas as the rest of the game reaches it: the busy indicator shown
// during network requests, the frame-rate label and the screenshot preview. Each is none
// when the scene has none.
//
//   {"type": "GlobalSceneUI", "_loading": "Canvas/Loading", "_fpsCounter": "Canvas/FPS",
//    "_screenShotImage": "Canvas/Preview"}

#include "core/singletons/Singleton.h"
#include "engine/scene/Object.h"
#include "engine/ui/RawImage.h"
#include "startup/FPSCounter.h"
#include "ui/BaseLoadingIndicator.h"

namespace morvella {

class GlobalSceneUI : public Global::Singleton<GlobalSceneUI> {
public:
    BaseLoadingIndicator* loading() const { return _loading.get(); }
    FPSCounter* fpsCounter() const { return _fpsCounter.get(); }
    engine::RawImage* screenShotImage() const { return _screenShotImage.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<BaseLoadingIndicator> _loading;
    engine::Ref<FPSCounter> _fpsCounter;
    engine::Ref<engine::RawImage> _screenShotImage;
};

}  // namespace morvella
