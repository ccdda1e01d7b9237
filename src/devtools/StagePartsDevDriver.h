#pragma once
// Development only ("StagePartsDev"): buttons for the public operations of the scene-placed
// stage parts (the older zooming camera, the follower, the tinted picture, the older speed
// lines and score manager) and a line that shows what they hold.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Text;
}

namespace morvella {

class CameraAdjuster;
class CameraRenderTexture;
class ScoreManager;
namespace Levels {
class StageCameraController;
}

class StagePartsDevDriver : public engine::Component {
public:
    void ZoomOut();
    void ZoomIn();
    void ShiftCamera();
    void StepFollower();
    void ToggleTint();
    void FallFaster();
    void StopFall();
    void AddFarmerScore();
    void Retry();

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    engine::Ref<CameraAdjuster> _adjuster;
    engine::Ref<Levels::StageCameraController> _follower;
    engine::Ref<CameraRenderTexture> _tint;
    engine::Ref<ScoreManager> _scores;
    engine::Ref<engine::Text> _status;
    bool _shifted = false;
};

}  // namespace morvella
