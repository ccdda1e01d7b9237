/*
 * Passes a position on to the object that carries the listener. The reference is resolved on each
 * call, so a listener destroyed in the meantime is skipped.
 */
#include "audio/GlobalAudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(GlobalAudioListener);

void GlobalAudioListener::Move(engine::Vector3 position) {
    if (engine::AudioListener* listener = _listener.get()) listener->transform().set_position(position);
}

void GlobalAudioListener::Reflect(engine::Reflector& r) {
    r("_listener", _listener);
}

}  // namespace morvella
