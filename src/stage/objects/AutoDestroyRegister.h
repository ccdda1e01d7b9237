#pragma once
// Placed on a template whose instances the stage must destroy in bulk: at its first frame it
// registers its scene object with the instance registry and removes itself (the object stays).
// Without a registry it does nothing.

#include "engine/scene/Component.h"

namespace morvella {

class AutoDestroyRegister : public engine::Component {
protected:
    void Start() override;
};

}  // namespace morvella
