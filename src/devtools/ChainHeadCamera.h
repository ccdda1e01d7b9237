#pragma once
// Development only: keeps its camera on the chain's head, the view sized by the world
// settings for the chain's length (the stage camera rig does this in a stage).

#include "engine/core/Math.h"
#include "engine/render/Render.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class ChainHeadCamera : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> _camera;
    /// World units from the head to the view's centre.
    engine::Vector2 _offset{0, 0};
    bool _sizeByConnection = true;
    /// Metres per second the size may change by.
    float _sizeSpeed = 8;
};

}  // namespace morvella
