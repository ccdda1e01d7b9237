#pragma once
// Sets one bool parameter of an animator; bound to a button or toggle in scene files.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class SimpleBoolAnimator : public engine::Component {
public:
    void SetValue(bool value);
    void Reflect(engine::Reflector& r) override { r("_animator", _animator)("_paramName", _paramName); }

private:
    engine::Ref<engine::Animator> _animator;
    std::string _paramName;
};

}  // namespace morvella
