#pragma once
// The older world's sound controller, playing through the older sound manager: title, main
// and slow-motion music on a free music source, its fade and stop, and the effects' pitch.
// It takes SoundManager::Instance() while it has no manager of its own.

#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioClip;
}

namespace morvella::Olvend::SoundManager {

class SoundManager;

class MVSoundController : public engine::Component {
public:
    enum class BGM { Title = 0, Main = 1, Slowmotion = 2 };

    /// The one found when none is set.
    static MVSoundController* Instance();

    /// Fades the music source last played on to `volume` over `time` seconds, then `onFinish`.
    void SetBGMVolume(float time, float volume, std::function<void()> onFinish = {});
    void StopBGM();
    /// Volume 1, pitch 1, looping, on a free music source; remembers its index.
    void PlayBGM(BGM bgm);
    void PauseBGM();
    void UnPauseBGM();
    /// Stored, and applied to every playing or paused effect source.
    void SetSEPitch(float pitch);
    float sePitch() const { return _sePitch; }
    int bgmSourceIdx() const { return _bgmSourceIdx; }
    SoundManager* sound();

    void Reflect(engine::Reflector& r) override;

    std::shared_ptr<engine::AudioClip> titleBGMClip, mainBGMClip, slowmotionBGMClip;

protected:
    void Awake() override;
    void Start() override;

private:
    int _bgmSourceIdx = 0;
    int _pausedBGMSourceIdx = 0;
    engine::Ref<SoundManager> _sound;
    float _sePitch = 1;
};

}  // namespace morvella::Olvend::SoundManager
