/*
 * Holds source and target pairs in a map and, late in each frame, copies each target's position to
 * its source.
 */
#include "audio/AudioSourcePositionUpdater.h"

#include "engine/audio/Audio.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(AudioSourcePositionUpdater);

void AudioSourcePositionUpdater::Assign(engine::AudioSource* source, engine::Transform* target) {
    if (!source) return;
    // The source's instance ID is the key, so a second call replaces the pair; a null target
    // leaves the source where it is.
    _dictionary[source->GetInstanceID()] = Entry{source, target};
}

void AudioSourcePositionUpdater::LateUpdate() {
    for (auto& [id, entry] : _dictionary) {
        engine::AudioSource* source = entry.source.get();
        engine::Transform* target = entry.target.get();
        if (source && target) source->transform().set_position(target->position());
    }
}

}  // namespace morvella
