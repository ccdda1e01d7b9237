#pragma once
// Development only: an unfinished experiment meant to copy `parent` and every bone under
// `rootBone` when it is made. Objects cannot be copied while a component is being made, so it
// copies nothing and says so.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class ToRagdoll : public engine::Component {
public:
    ToRagdoll();
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::SceneObject> _parent;
    engine::Ref<engine::SceneObject> _rootBone;
};

}  // namespace morvella
