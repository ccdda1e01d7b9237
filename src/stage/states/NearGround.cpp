/*
 * Moves the face sideways on each state update so that it follows the player object's x position
 * within two bounds.
 */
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
    // With either one missing, the face stays where it is.
    if (!head || !entire) return;
    engine::Vector3 p = entire->position();
    // An author may give the bounds the wrong way round; std::clamp needs them in order.
    const auto [low, high] = std::minmax(min, max);
    // Only x changes: with bounds -20 and 20, a head at 25 puts the face at 20, and one at -5 at
    // -5.
    p.x = std::clamp(head->transform().position().x, low, high);
    entire->set_position(p);
}

}  // namespace morvella
