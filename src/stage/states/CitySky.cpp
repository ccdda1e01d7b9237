/*
 * Widens the view on entry by asking the first camera adjuster found for a new size over a set
 * time, then turns off the size change at connection that InAir turned on.
 */
#include "stage/states/CitySky.h"

#include "core/runtime/MVRuntimeData.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/camera/MorvellaCameraAdjuster.h"

namespace morvella {

MV_REGISTER_ASSET(CitySky);

void CitySky::Reflect(engine::Reflector& r) {
    BaseGameStateObject::Reflect(r);
    r("cameraSize", cameraSize)("positionOffset", positionOffset)("cameraAdjustmentTime",
                                                                  cameraAdjustmentTime);
}

void CitySky::OnEnter(GameMain& gameMain) {
    BaseGameStateObject::OnEnter(gameMain);
    if (auto* rig = engine::FindFirstObjectOfType<MorvellaCameraAdjuster>())
        rig->SetCameraSize(cameraSize, cameraAdjustmentTime);
    // Cleared even when there is no camera adjuster to resize.
    MVRuntimeData::set_IsChangedCameraSizeAtConnection(false);
}

}  // namespace morvella
