#pragma once
// Development only, in a stage: drives a chain controller from the stage HUD's gestures. Each
// drag frame compares the drag's screen x with the previous one, the start, or the chain
// head's screen x (by mode) and steers right or left beyond `_horizontalMoveThreshold`
// pixels; a flick thrusts right, left or down when it points within about 45° of that way
// (tested in that order). The HUD and the chain manager are the stage's single instances; an
// unset controller or camera is the stage's controller and the main camera.
//
//   {"type": "MVControllerTester", "_controller": "Player", "_horizontalMoveMode": 2,
//    "_transformCamera": "Main Camera", "_horizontalMoveThreshold": 10}

#include <cstdint>

#include "chain/MVControllerBase.h"
#include "chain/MorvellaManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace morvella {

class MVControllerTester : public engine::Component {
public:
    enum class HorizontalMoveMode : std::int32_t {
        DeltaFromPrev = 0,
        DeltaFromStart = 1,
        DeltaFromPlayer = 2
    };

    /// One drag frame, in screen pixels.
    void OnDrag(engine::Vector2 current, engine::Vector2 prev, engine::Vector2 start);
    /// One flick of `screenVector` pixels.
    void OnFlick(engine::Vector2 screenVector);

    void set_controller(MVControllerBase* controller) { _controller = controller; }
    void set_horizontalMoveMode(HorizontalMoveMode mode) { _horizontalMoveMode = mode; }
    void set_transformCamera(engine::Camera* camera) { _transformCamera = camera; }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<MVControllerBase> _controller;
    HorizontalMoveMode _horizontalMoveMode = HorizontalMoveMode::DeltaFromPlayer;
    engine::Ref<engine::Camera> _transformCamera;
    float _horizontalMoveThreshold = 10;
    float _horizontalThrustThreshold = 10;  // kept as authored; nothing reads it
    engine::Ref<MorvellaManager> _mvm;
};

}  // namespace morvella
