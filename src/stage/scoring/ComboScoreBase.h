#pragma once
// A combo counter that hoops report their passes to. The base counts nothing.

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace morvella {

class ComboScoreBase : public engine::Component {
public:
    /// One counted pass; its effects show at `effectTransform` when one is given.
    virtual void Increment(engine::Transform* effectTransform) {}
    virtual void ResetCombo() {}
};

}  // namespace morvella
