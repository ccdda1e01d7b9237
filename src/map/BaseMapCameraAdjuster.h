#pragma once
// What moves the map camera: velocity, eased and immediate position and size, a zoom about an
// anchor and the pull back inside the map's bounds. Eased moves run on game time. The base
// does nothing and has no camera; the scene places the real adjuster on the camera's object.

#include "core/singletons/Singleton.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace morvella {

class BaseMapCameraAdjuster : public Global::Singleton<BaseMapCameraAdjuster> {
public:
    /// The camera moved; none in the base.
    virtual engine::Camera* GetCamera() { return nullptr; }
    virtual void AddVelocity(engine::Vector3 /*velocity*/) {}
    virtual void ClearVelocity() {}
    /// Eased over the adjuster's own duration.
    virtual void SetPosition(engine::Vector3 /*position*/) {}
    /// Eased over `seconds`.
    virtual void SetPosition(engine::Vector3 /*position*/, float /*seconds*/) {}
    virtual void SetPositionImmediately(engine::Vector3 /*position*/) {}
    virtual void SetCameraSize(float /*size*/) {}
    virtual void SetCameraSize(float /*size*/, float /*seconds*/) {}
    /// A size change that keeps `anchor` at the same place on screen.
    virtual void SetCameraSize(float /*size*/, engine::Vector3 /*anchor*/) {}
    virtual void SetCameraSizeImmediately(float /*size*/) {}
    virtual void MakeBoundsAdjustingEnable(bool /*enable*/) {}
    virtual float GetPositionIntrpDelay() { return 0; }
    virtual void SetPositionIntrpDelay(float /*delay*/) {}
};

}  // namespace morvella
