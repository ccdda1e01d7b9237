#include "stage/states/NearGround.h"

#include <algorithm>

#include "chain/MVWorldObject.h"
#include "core/runtime/MVRuntimeData.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/objects/Elite.h"

namespace morvella {

MV_REGISTER_ASSET(NearGround);

void NearGround::Reflect(engine::Reflector& r) {
    BaseGameStateObject::Reflect(r);
    r("cameraSize", cameraSize)("positionOffset", positionOffset)("min", min)("max", max);
}

void NearGround::UpdateState(GameMain& /*gameMain*/) {
    const MVWorldObject* head = MVRuntimeData::PlayerObject();
    Elite* face = Elite::instance();
    engine::Transform* entire = face ? face->entireTransform() : nullptr;
    if (!head || !entire) return;
    engine::Vector3 p = entire->position();
    p.x = std::clamp(head->transform().position().x, min, max);
    entire->set_position(p);
}

}  // namespace morvella
