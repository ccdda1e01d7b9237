/*
 * Registers the listener with the audio module while it is enabled, keeping the pointer so that
 * disabling removes it from the same module.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioModule.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(AudioListener);

void AudioListener::OnEnable() {
    _module = &AudioModule::Get();
    _module->AddListener(this);
}

void AudioListener::OnDisable() {
    if (_module) _module->RemoveListener(this);
    _module = nullptr;
}

}  // namespace engine
