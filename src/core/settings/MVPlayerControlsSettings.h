/*
 * Holds tuning values as plain data: the inherited Read fills the fields through Reflect, and the
 * getters give them out read-only. Nothing is computed or range-checked in the getters, so
 * evaluating the curves is left to the caller.
 */
#pragma once
// Tuning of the older touch control's motor: flick strength, boost length and cool-down by
// the chain's connection count, the push's scale over the boost, and sideways speed factors.

#include "core/settings/CurveRangeMap.h"
#include "core/settings/MVSettingsAsset.h"
#include "engine/animation/Animation.h"

namespace morvella {

class MVPlayerControlsSettings : public MVSettingsAsset {
public:
    // The curves are returned by reference, so a caller that keeps one must not outlive this
    // asset.
    const CurveRangeMap& connectionWithFlickEffect() const { return _connectionWithFlickEffect; }
    const engine::AnimationCurve& flickEffectScaleCurveWithTime() const {
        return _flickEffectScaleCurveWithTime;
    }
    const CurveRangeMap& connectionWithFlickEffectTime() const { return _connectionWithFlickEffectTime; }
    const CurveRangeMap& connectionWithFlickCoolTime() const { return _connectionWithFlickCoolTime; }
    float horizontalSpeedScaleOnTouch() const { return _horizontalSpeedScaleOnTouch; }
    float horizontalSpeedScaleOnSwipe() const { return _horizontalSpeedScaleOnSwipe; }

    void Reflect(engine::Reflector& r) override {
        // The names must match the keys in the settings file. Only the two speed factors carry a
        // range, {0, 10}; the curves are listed without one.
        r("_connectionWithFlickEffect", _connectionWithFlickEffect)("_flickEffectScaleCurveWithTime",
                                                                    _flickEffectScaleCurveWithTime)(
            "_connectionWithFlickEffectTime", _connectionWithFlickEffectTime)("_connectionWithFlickCoolTime",
                                                                              _connectionWithFlickCoolTime)(
            "_horizontalSpeedScaleOnTouch", _horizontalSpeedScaleOnTouch, {0, 10})(
            "_horizontalSpeedScaleOnSwipe", _horizontalSpeedScaleOnSwipe, {0, 10});
    }

private:
    CurveRangeMap _connectionWithFlickEffect;
    engine::AnimationCurve _flickEffectScaleCurveWithTime;
    CurveRangeMap _connectionWithFlickEffectTime;
    CurveRangeMap _connectionWithFlickCoolTime;
    // As a factor, 1 leaves the sideways speed unchanged, while the 1.2 below raises it by a fifth
    // when the file names no other value.
    float _horizontalSpeedScaleOnTouch = 1;
    float _horizontalSpeedScaleOnSwipe = 1.2f;
};

}  // namespace morvella
