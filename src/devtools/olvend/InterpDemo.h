#pragma once
// Development only: nine tweens side by side on the tween manager. Four floats from `minX` to
// `maxX` move the x of f1..f4, four angles from `minAngle` to `maxAngle` turn a1..a4 (each at
// (5, 0, 0) of its parent) about z, and a colour tween tints `s`; the four of a kind use the
// easings Liner, EaseIn, EaseOut and EaseInOut, the colour EaseInOut. The Lerp button starts
// all nine again over `delay` seconds.
//
//   {"type": "InterpDemo", "delay": 4, "f1": "Floats/F1", ..., "a1": "Angles/A1", ..., "s": "Swatch"}

#include <array>

#include "core/interp/IntrpAngle.h"
#include "core/interp/IntrpFloat.h"
#include "core/interp/IntrpManager.h"
#include "core/interp/IntrpRGBA.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace morvella::Olvend::Interp {

class Demo : public engine::Component {
public:
    void OnLerpClicked();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float _delay = 4;
    float _minX = -5;
    float _maxX = 5;
    std::array<engine::Ref<engine::SceneObject>, 4> _f;
    float _minAngle = 135;
    float _maxAngle = -45;
    std::array<engine::Ref<engine::SceneObject>, 4> _a;
    engine::Color _fromColor{1, 1, 1, 1};
    engine::Color _toColor{1, 1, 1, 1};
    engine::Ref<engine::SpriteRenderer> _s;

    std::array<IntrpFloat, 4> _if;
    std::array<IntrpAngle, 4> _ia;
    IntrpRGBA _rgba;
    engine::Ref<IntrpManager> _manager;
};

}  // namespace morvella::Olvend::Interp
