#pragma once
// The older camera component: eases its camera's orthographic size to a zoom level between
// a smallest and a largest size, and its own local position to an offset. Only the early
// falling-chain prototype drives it.

#include "core/interp/IntrpFloat.h"
#include "core/interp/IntrpVector3.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
}

namespace morvella {

class CameraAdjuster : public engine::Component {
public:
    /// Eases the size to lerp(min, max, t) over `delay` seconds, t clamped to 0..1.
    void ChangeZoomLevel(float t, float delay);
    void ChangeSize(float size, float delay);
    /// Eases the local position from where it is to `offset` over `delay` seconds.
    void SetPositionOffset(engine::Vector3 offset, float delay);

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Start() override { ChangeZoomLevel(0, 2); }
    void Update() override;

private:
    float minCameraSize = 10;
    float maxCameraSize = 40;
    // Nothing reads it.
    engine::Vector3 positionOffset;
    engine::Ref<engine::Camera> targetCamera;
    IntrpFloat intrpSize{0, 0, IntrpType::EaseInOut};
    IntrpVector3 intrpPosition{{}, {}, IntrpType::EaseInOut};
};

}  // namespace morvella
