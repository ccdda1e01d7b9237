/*
 * Moves its own transform towards a target, one step per UpdatePosition call. The target's
 * position passes through optional averaging, then the offset and the axis choice, then easing and
 * the cap on lag. The aim before easing stays readable as _targetPosition. Without a target
 * nothing moves and the buffer keeps its samples.
 */
#include "chain/prototype/PositionTracker.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::prototype {

void PositionTracker::UpdatePosition() {
    engine::Transform* target = _target.get();
    if (!target) return;
    engine::Vector3 base = target->position();
    if (_useSmoothAdjustment) {
        _positionBuffer.push_back(base);
        // A size of zero or less empties the buffer, and the average below then falls back to the
        // raw position instead of dividing by zero.
        while (static_cast<int>(_positionBuffer.size()) > std::max(_bufferSize, 0))
            _positionBuffer.pop_front();
        engine::Vector3 sum;
        for (const engine::Vector3& p : _positionBuffer) sum += p;
        base = _positionBuffer.empty() ? base : sum / static_cast<float>(_positionBuffer.size());
    }
    engine::Vector3 aim = base + _positionOffset;
    // An axis that is not tracked aims at 0, not at its present value, and loses its offset too.
    if (!_trackingX) aim.x = 0;
    if (!_trackingY) aim.y = 0;
    if (!_trackingZ) aim.z = 0;
    _targetPosition = aim;
    engine::Vector3 p = aim;
    if (_useIntrp) {
        // The frame time of the phase: the physics step in the fixed phase.
        const float t = std::clamp(_intrpPower * engine::Time::deltaTime(), 0.0f, 1.0f);
        // At power 10 and a step of 0.02 s, t is 0.2, a fifth of the remaining way; the clamp
        // keeps a long frame from overshooting.
        p = engine::Vector3::Lerp(transform().localPosition(), aim, t);
        if (_useTolerance) {
            const engine::Vector3 lag = p - aim;
            const float distance = lag.magnitude();
            // With a lag of 4 and a tolerance of 1, the lag is scaled by 0.25 and ends exactly 1
            // from the aim.
            if (distance > _intrpTolerance) p = aim + lag * (_intrpTolerance / distance);
        }
    }
    transform().set_localPosition(p);
}

void PositionTracker::Reflect(engine::Reflector& r) {
    r("updateType", _updateType)("target", _target)("positionOffset", _positionOffset)("useIntrp", _useIntrp);
    r("intrpPower", _intrpPower)("useTolerance", _useTolerance)("intrpTolerance", _intrpTolerance);
    r("trackingX", _trackingX)("trackingY", _trackingY)("trackingZ", _trackingZ);
    r("useSmoothAdjustment", _useSmoothAdjustment)("bufferSize", _bufferSize);
}

MV_REGISTER_COMPONENT(PositionTracker);

}  // namespace morvella::prototype
