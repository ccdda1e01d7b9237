/*
 * Passes `_uiEvent` on to the receiver found through the HUD. The field defaults to the start
 * marker, which the receiver refuses, so a trigger with no authored event shows nothing.
 */
#include "stage/activation/ActivationUIEventTrigger.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/activation/ActivationUIEventReceiver.h"
#include "ui/MainSceneUI.h"

namespace morvella {

MV_REGISTER_COMPONENT(ActivationUIEventTrigger);

void ActivationUIEventTrigger::Reflect(engine::Reflector& r) {
    r("_uiEvent", _uiEvent);
}

void ActivationUIEventTrigger::Activate() {
    MainSceneUI* hud = MainSceneUI::instance();
    if (ActivationUIEventReceiver* receiver = hud ? hud->activationUIEventReceiver() : nullptr)
        receiver->Receive(_uiEvent);
}

}  // namespace morvella
