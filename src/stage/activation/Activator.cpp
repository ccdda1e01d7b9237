/*
 * Turns detector callbacks into state changes on the ActivatedObject that shares the collider's
 * scene object. Both handlers raise their event only after that object answers that it changed, so
 * listeners hear nothing of refused calls.
 */
#include "stage/activation/Activator.h"

#include "core/runtime/MVRuntimeData.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/GameMain.h"

namespace morvella {

MV_REGISTER_COMPONENT(Activator);
MV_REGISTER_METHOD(Activator, OnEnterBelowDetector);
MV_REGISTER_METHOD(Activator, OnExitAboveDetector);
// The stage's handler of the activator's events, bound in the stage scene.
MV_REGISTER_METHOD(GameMain, OnActivate);

void Activator::Reflect(engine::Reflector& r) {
    r("onActivate", _onActivate)("onDisactivate", _onDisactivate);
}

void Activator::OnEnterBelowDetector(engine::Collider* collider) {
    if (!MVRuntimeData::CanActivateObject() || !collider) return;
    auto* activated = collider->sceneObject()->GetComponent<ActivatedObject>();
    // The qualified name bypasses virtual dispatch: ActivatedObject's own version runs here, even
    // if a derived class overrides `Activate`. `OnExitAboveDetector` calls `Disactivate` the same
    // way.
    if (!activated || !activated->ActivatedObject::Activate()) return;
    _onActivate.Invoke(activated);
}

void Activator::OnExitAboveDetector(engine::Collider* collider) {
    if (!collider) return;
    auto* activated = collider->sceneObject()->GetComponent<ActivatedObject>();
    if (!activated || !activated->ActivatedObject::Disactivate()) return;
    _onDisactivate.Invoke(activated);
}

}  // namespace morvella
