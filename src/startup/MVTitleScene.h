#pragma once
// The prototype title of the older single-scene world: a tap whites the screen out, fades the
// title music and switches from the title area to the play area of the same scene; the zoom
// glides the camera into the play area instead. The tweens run in the physics step.
//
//   {"type": "MVTitleScene", "cam": "Camera", "camPosCurve": {...}, "camSizeCurve": {...}}

#include "core/interp/IntrpFloat.h"
#include "core/interp/IntrpVector3.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
}

namespace morvella {

class MVTitleScene : public engine::Component {
public:
    /// Where the zoom takes the camera.
    static constexpr float kMainSize = 5;
    static constexpr engine::Vector3 kMainPosition{0, 2015, -10};
    static constexpr float kZoomSeconds = 2;

    bool isTransitioned() const { return _isTransitioned; }
    bool loadedMain() const { return _loadedMain; }
    void set_cam(engine::Camera* camera);

    /// The white-out of a tap.
    void StartWhiteOut();
    /// The camera glides to the play area over 2 s.
    void ZoomToMain();
    void SetLoadedMain() { _loadedMain = true; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void OnZoomFinished();
    void FadeOutMusic(float seconds);

    engine::Ref<engine::Camera> _cam;
    engine::AnimationCurve _camPosCurve;
    engine::AnimationCurve _camSizeCurve;
    IntrpVector3 _intrpCamPos;
    IntrpFloat _intrpCamSize;
    bool _isTransitioned = false;
    bool _loadedMain = false;
};

}  // namespace morvella
