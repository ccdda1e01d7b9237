#pragma once
// The giant face at the bottom of the stage; the stage reaches its whole root, which follows
// the head sideways near the ground. The face that woke last is `instance`.
//
//   {"type": "Elite", "_entireTransform": "Face"}

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace morvella {

class Elite : public engine::Component {
public:
    static Elite* instance() { return _instance.get(); }
    /// Null when the scene sets none.
    engine::Transform* entireTransform() const { return _entireTransform.get(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override { _instance.Reset(this); }

private:
    static inline engine::Ref<Elite> _instance;
    engine::Ref<engine::Transform> _entireTransform;
};

}  // namespace morvella
