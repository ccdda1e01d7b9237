#pragma once
// Development only: turns itself each frame by a noise-driven amount about all three axes
// (up to 37° a frame), on real time since start-up.

#include "engine/core/Math.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Component.h"

namespace morvella::Olvend::FileUploader {

class Rotation : public engine::Component {
public:
    /// The turn of one frame at `t` seconds of real time since start-up, as Euler degrees.
    static engine::Vector3 StepAngles(double t);
    const engine::Quaternion& rotation() const { return _rotation; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Quaternion _rotation;
    engine::Vector3 _baseScale{1, 1, 1};
};

}  // namespace morvella::Olvend::FileUploader
