#pragma once
// The stage's start UI: its animator's "Release" bool opens and closes it; bound to the
// stage's events in the scene.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"

namespace morvella {

class StartUIController : public engine::Component {
public:
    void Release();
    void Close();
    void Reflect(engine::Reflector& r) override;

private:
    std::string _releaseSwitchName = "Release";
    engine::Ref<engine::Animator> _animator;
};

}  // namespace morvella
