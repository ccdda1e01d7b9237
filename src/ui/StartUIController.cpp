/*
 * Opens and closes the start UI through one animator bool, true in Release and false in Close, so
 * repeating a call sets the same value again. Both methods are registered by name and do nothing
 * without an animator.
 */
#include "ui/StartUIController.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(StartUIController);
MV_REGISTER_METHOD(StartUIController, Release);
MV_REGISTER_METHOD(StartUIController, Close);

void StartUIController::Reflect(engine::Reflector& r) {
    r("releaseSwitchName", _releaseSwitchName)("animator", _animator);
}

void StartUIController::Release() {
    if (engine::Animator* animator = _animator.get()) animator->SetBool(_releaseSwitchName, true);
}

void StartUIController::Close() {
    if (engine::Animator* animator = _animator.get()) animator->SetBool(_releaseSwitchName, false);
}

}  // namespace morvella
