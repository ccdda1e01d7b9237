/*
 * Maps the named values of scene data onto the fields of the section components and registers each
 * type, so that a scene's "type" entry can create it.
 */
#include "stage/levels/authoring/Sections.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/levels/BaseLevelCore.h"

namespace morvella {

void TempActivatedSection1::Reflect(engine::Reflector& r) {
    r("areaColor", areaColor)("area", area);
}

void BelongedObject::Reflect(engine::Reflector& r) {
    r("levelCore", levelCore);
}

MV_REGISTER_COMPONENT(BaseSection);
MV_REGISTER_COMPONENT(DefaultSection);
MV_REGISTER_COMPONENT(BaseActivatedSection);
MV_REGISTER_COMPONENT(TempActivatedSection1);
MV_REGISTER_COMPONENT(BelongedObject);

}  // namespace morvella
