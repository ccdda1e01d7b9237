#pragma once
// Places the level object of one unit record directly, as the unit would when activated:
// the level core's table entry, created at the given place with no parent.
//
//   {"type": "DefaultUnitReplacer", "targetCamera": "MainCamera"}

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "stage/levels/FormationUnitData.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace morvella {

class BaseUnitReplacer : public engine::Component {
public:
    /// None in the base.
    virtual engine::SceneObject* InstantiateUnit(engine::Vector3 position, float rotationDegrees,
                                                 const FormationUnitData& unitData) {
        return nullptr;
    }
};

class DefaultUnitReplacer : public BaseUnitReplacer {
public:
    /// Null when the core, its table, the entry or its template is missing.
    engine::SceneObject* InstantiateUnit(engine::Vector3 position, float rotationDegrees,
                                         const FormationUnitData& unitData) override;
    void Reflect(engine::Reflector& r) override;

    // Nothing reads it.
    engine::Ref<engine::Camera> targetCamera;
};

}  // namespace morvella
