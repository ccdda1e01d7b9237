#pragma once
// Pins its object to a corner of a camera's view, each physics step: the corner plus the
// local offset turned by the object's own rotation. Alignments other than the four corners
// anchor at the world origin.
//
//   {"type": "CameraLocalObject", "ParentCamera": "MainCamera", "alignment": 1,
//    "localPosition": [1.5, -1.5, 0]}

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
}

namespace morvella::Levels {

enum class SpriteAlignment : int {
    Center = 0,
    TopLeft = 1,
    TopCenter = 2,
    TopRight = 3,
    LeftCenter = 4,
    RightCenter = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
    Custom = 9
};

class CameraLocalObject : public engine::Component {
public:
    engine::Camera* parentCamera() const { return ParentCamera.get(); }
    void Reflect(engine::Reflector& r) override;

    /// The main camera when unset at the first frame.
    engine::Ref<engine::Camera> ParentCamera;
    SpriteAlignment alignment = SpriteAlignment::Center;
    engine::Vector3 localPosition;

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace morvella::Levels
