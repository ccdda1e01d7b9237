#pragma once
// Keeps a box collider sized to what an orthographic camera sees, each physics step: every edge
// lies its side's multiplier times half the visible extent, plus its side's bias, from the
// object's origin. The box is touched only when its size or offset changes.

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class CameraSizeFitCollision : public engine::Component {
public:
    struct Direction4 {
        float top = 0, bottom = 0, left = 0, right = 0;
        Direction4() = default;
        Direction4(float top, float bottom, float left, float right)
            : top(top), bottom(bottom), left(left), right(right) {}
        void Reflect(engine::Reflector& r) { r("top", top)("bottom", bottom)("left", left)("right", right); }
    };

    engine::Ref<engine::Camera> targetCamera;
    engine::Ref<engine::BoxCollider> targetCollider;
    Direction4 bias{0, 0, 0, 0};
    Direction4 multiplier{1, 1, 1, 1};

    void Reflect(engine::Reflector& r) override {
        r("targetCamera", targetCamera)("targetCollider", targetCollider)("bias", bias)("multiplier",
                                                                                        multiplier);
    }

protected:
    void FixedUpdate() override;
};

}  // namespace morvella
