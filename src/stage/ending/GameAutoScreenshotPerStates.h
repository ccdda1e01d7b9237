#pragma once
// A picture per stage state: on entering a state whose row allows it, a delay drawn from the
// row runs on unscaled time (not while paused), then one capture fills that state's slot,
// replacing what was there. Nothing shows these pictures yet.
//
//   {"type": "GameAutoScreenshotPerStates"}

#include <array>
#include <memory>

#include "core/singletons/Singleton.h"
#include "engine/routines/Routine.h"
#include "stage/GameMain.h"
#include "stage/ending/PhotoCapture.h"

namespace morvella {

class GameAutoScreenshotPerStates : public Global::Singleton<GameAutoScreenshotPerStates> {
public:
    static constexpr int GameStateCount = 7;
    using Picture = BasePhotoCapture::Picture;

    bool hasScreenshotRequest() const { return _screenshotRequestCount > 0; }
    const Picture& screenshot(GameMain::StateIs state) const {
        return _screenshots[static_cast<std::size_t>(state)];
    }
    /// Three pictures: two different ones of InAir, CitySky and NearGround around AlmostGround's
    /// (or IntoTheMouth's, on half the draws).
    std::array<Picture, 3> PickupScreenshots3() const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CaptureRoutine(GameMain::StateIs state, float delaySeconds);

    std::array<Picture, GameStateCount> _screenshots;
    int _screenshotRequestCount = 0;
    ScreenshotMode _screenshotMode = ScreenshotMode::MainCameraAndUI;
};

}  // namespace morvella
