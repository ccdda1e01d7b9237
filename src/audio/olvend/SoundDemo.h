#pragma once
// A music demo on the source of its own object: entering slow motion swaps to the slow-motion
// loop, leaving it back to the normal one. Its handlers are registered by whoever drives it.
//
//   {"type": "SoundDemo", "NormalBGM": "sounds/bgm/Stage1", "SlowmotionBGM": "sounds/bgm/SlowMotion"}

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace morvella {

class SoundDemo : public engine::Component {
public:
    void OnEnterSlowmotion();
    void OnExitSlowmotion();
    engine::AudioSource* source() const { return _source.get(); }

    void Reflect(engine::Reflector& r) override;

    std::shared_ptr<engine::AudioClip> NormalBGM;
    std::shared_ptr<engine::AudioClip> SlowmotionBGM;

protected:
    void Awake() override;

private:
    void Swap(const std::shared_ptr<engine::AudioClip>& clip);

    engine::Ref<engine::AudioSource> _source;
};

}  // namespace morvella
