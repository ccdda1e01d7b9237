#pragma once
// Follows a target's position on chosen axes, eased and with a capped lag, optionally
// averaging its recent positions; moves each frame, after each frame or each physics step.

#include <deque>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Transform;
}

namespace morvella::prototype {

class PositionTracker : public engine::Component {
public:
    enum class UpdateType { Normal = 0, Late = 1, Fixed = 2 };

    engine::Transform* target() const { return _target.get(); }
    void set_target(engine::Transform* target) { _target.Reset(target); }
    engine::Vector3 targetPosition() const { return _targetPosition; }
    const std::deque<engine::Vector3>& positionBuffer() const { return _positionBuffer; }

    /// One move, with the frame time of the phase it runs in.
    void UpdatePosition();

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override {
        if (_updateType == UpdateType::Normal) UpdatePosition();
    }
    void LateUpdate() override {
        if (_updateType == UpdateType::Late) UpdatePosition();
    }
    void FixedUpdate() override {
        if (_updateType == UpdateType::Fixed) UpdatePosition();
    }

private:
    UpdateType _updateType = UpdateType::Normal;
    engine::Ref<engine::Transform> _target;
    engine::Vector3 _positionOffset;
    bool _useIntrp = true;
    float _intrpPower = 10;
    bool _useTolerance = true;
    float _intrpTolerance = 1;
    bool _trackingX = false;
    bool _trackingY = false;
    bool _trackingZ = false;
    bool _useSmoothAdjustment = false;
    int _bufferSize = 10;
    std::deque<engine::Vector3> _positionBuffer;
    engine::Vector3 _targetPosition;
};

}  // namespace morvella::prototype
