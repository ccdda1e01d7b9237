#pragma once
// Development only, in "PrototypeTitle": starts the title music through the older sound
// controller at the first frame, and Z runs the prototype title's zoom into the play area.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVTitleScene;

class PrototypeTitleDriver : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<MVTitleScene> _title;
};

}  // namespace morvella
