#pragma once
// The curves with which the line alignment pulls joined node-graph bodies into a line: the
// line's direction from the starting node, and the gain and clamp of each push.

#include "core/settings/MVSettingsAsset.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"

namespace morvella {

class MVRigidbodyNodeAlignmentSettings : public MVSettingsAsset {
public:
    engine::ForceMode forceMode() const { return _forceMode; }
    /// Used as it is, not normalised.
    engine::Vector2 alignmentDirection() const { return _alignmentDirection; }
    /// Gain by the distance between a body and its place on the line.
    const engine::AnimationCurve& forceScaleCurveWithDistance() const { return _forceScaleCurveWithDistance; }
    /// Gain by the alignment value (-1 on the far side of the origin, 1 along the line).
    const engine::AnimationCurve& forceScaleCurveWithDirection() const {
        return _forceScaleCurveWithDirection;
    }
    const engine::AnimationCurve& forceMinCurve() const { return _forceMinCurve; }
    const engine::AnimationCurve& forceMaxCurve() const { return _forceMaxCurve; }

    void Reflect(engine::Reflector& r) override;

private:
    engine::ForceMode _forceMode = engine::ForceMode::Force;
    engine::Vector2 _alignmentDirection{0, 1};
    engine::AnimationCurve _forceScaleCurveWithDistance = engine::AnimationCurve::EaseInOut(0, 1, 1, 10);
    engine::AnimationCurve _forceScaleCurveWithDirection = engine::AnimationCurve::EaseInOut(-1, 4, 1, 1);
    engine::AnimationCurve _forceMinCurve = engine::AnimationCurve::EaseInOut(-1, 2, 1, 0);
    engine::AnimationCurve _forceMaxCurve = engine::AnimationCurve::EaseInOut(-1, 4, 1, 0);
};

}  // namespace morvella
