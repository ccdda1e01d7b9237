/*
 * Passes one clip to the shared sound-effect system when PlayAudio is invoked, and decides at each
 * call whether the object's current position goes with it.
 */
#include "devtools/AudioSystemTester1.h"

#include "audio/AudioSystem.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(AudioSystemTester1);
MV_REGISTER_METHOD(AudioSystemTester1, PlayAudio);

void AudioSystemTester1::Reflect(engine::Reflector& r) {
    r("_clip", _clip)("_usePosition", _usePosition);
}

engine::AudioSource* AudioSystemTester1::Play() {
    Tolvane::AudioSystem* sounds = Tolvane::AudioSystem::Instance();
    // This check comes first because both calls below go through the instance pointer.
    if (!sounds || !_clip) return nullptr;
    return _usePosition ? sounds->PlaySFX(_clip, transform().position()) : sounds->PlaySFX(_clip);
}

}  // namespace morvella
