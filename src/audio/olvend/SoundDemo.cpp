/*
 * Switches one audio source between two clips, as the slow-motion handlers ask, once Awake has
 * looked that source up on its own object.
 */
#include "audio/olvend/SoundDemo.h"

#include "engine/audio/Audio.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(SoundDemo);

void SoundDemo::Reflect(engine::Reflector& r) {
    r("NormalBGM", NormalBGM)("SlowmotionBGM", SlowmotionBGM);
}

void SoundDemo::Awake() {
    _source.Reset(sceneObject()->GetComponent<engine::AudioSource>());
}

void SoundDemo::Swap(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* source = _source.get();
    // With no source on the object, both handlers quietly do nothing.
    if (!source) return;
    source->Stop();
    source->set_clip(clip);
    source->Play();
}

void SoundDemo::OnEnterSlowmotion() {
    Swap(SlowmotionBGM);
}

void SoundDemo::OnExitSlowmotion() {
    Swap(NormalBGM);
}

}  // namespace morvella
