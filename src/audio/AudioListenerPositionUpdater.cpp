/*
 * Finds the shared listener once at start, then copies the target's position to it in every update
 * and sends it to the origin on destruction.
 */
#include "audio/AudioListenerPositionUpdater.h"

#include "audio/GlobalAudioListener.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(AudioListenerPositionUpdater);

void AudioListenerPositionUpdater::Reflect(engine::Reflector& r) {
    r("_targetTransform", _targetTransform);
}

void AudioListenerPositionUpdater::Start() {
    _listener = GlobalAudioListener::instance();
}

void AudioListenerPositionUpdater::Update() {
    GlobalAudioListener* listener = _listener.get();
    engine::Transform* target = _targetTransform.get();
    // Both references are tested each frame; if either is empty, the listener stays where it last
    // was.
    if (listener && target) listener->Move(target->position());
}

void AudioListenerPositionUpdater::OnDestroy() {
    if (GlobalAudioListener* listener = _listener.get()) listener->Move({0, 0, 0});
}

}  // namespace morvella
