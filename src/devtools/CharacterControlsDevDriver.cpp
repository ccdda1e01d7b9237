/*
 * Turns presses of Space into a toggle that sets the global time scale first and then raises the
 * matching enter or exit event.
 */
#include "devtools/CharacterControlsDevDriver.h"

#include "core/runtime/MVRuntimeEvents.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void CharacterControlsDevDriver::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Space)) return;
    _slowmotion = !_slowmotion;
    engine::Time::set_timeScale(_slowmotion ? _slowTimeScale : 1.0f);
    if (_slowmotion)
        MVRuntimeEvents::OnEnterSlowmotion().Invoke();
    else
        MVRuntimeEvents::OnExitSlowmotion().Invoke();
}

void CharacterControlsDevDriver::OnDestroy() {
    // The time scale is global and would outlast this component, so a slow motion still running is
    // undone here, without raising the exit event.
    if (_slowmotion) engine::Time::set_timeScale(1);
}

void CharacterControlsDevDriver::Reflect(engine::Reflector& r) {
    r("_slowTimeScale", _slowTimeScale);
}

MV_REGISTER_COMPONENT(CharacterControlsDevDriver);

}  // namespace morvella
