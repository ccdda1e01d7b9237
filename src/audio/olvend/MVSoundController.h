#pragma once
// The older world's sound controller, playing through the older sound manager: title, main
// and slow-motion music on a free music source, its fade and stop, the effects' pitch, and
// the characters' own sounds (one handler per run event; nothing here registers them). It
// takes SoundManager::Instance() while it has no manager of its own.
//
//   {"type": "MVSoundController", "bgmTable": "...", "lockSePerCharacter": true,
//    "characterSETable": {"keys": ["Farmer"], "values": [{"value": "settings/audio/characters/Farmer"}]},
//    "attachDelayMin": 0.5, "attachDelayMax": 1, "titleBGMClip": "...", ...}

#include <functional>
#include <memory>
#include <string>

#include "core/containers/ObjectDictionary.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioClip;
}

namespace morvella {
class MVCharacterSEObject;
class MVSoundTableObject;
class MVWorldObject;
class PeltoCharacter;
}  // namespace morvella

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

    // The characters' sounds: a random clip of the character's set, at the run's character
    // volume and the stored pitch; skipped while a clip of that set still plays when locked.
    void OnVisibleObjectUp(MVWorldObject* object);
    void OnVisibleObjectDown(MVWorldObject* object);
    /// The join sound starts attachDelayMin..attachDelayMax seconds later.
    void OnConnectCharacter(PeltoCharacter* character);
    void OnEnterMouth(PeltoCharacter* character);
    void OnHitElite(PeltoCharacter* character);
    /// The set of a character id, or null.
    std::shared_ptr<MVCharacterSEObject> FindSet(const std::string& id) const;

    void Reflect(engine::Reflector& r) override;

    std::shared_ptr<MVSoundTableObject> bgmTable;  // not read
    ObjectDictionary characterSETable;
    bool lockSePerCharacter = true;
    float attachDelayMin = 0.5f;
    float attachDelayMax = 1;
    std::shared_ptr<engine::AudioClip> titleBGMClip, mainBGMClip, slowmotionBGMClip;

protected:
    void Awake() override;
    void Start() override;

private:
    using Pick = std::shared_ptr<engine::AudioClip> (MVCharacterSEObject::*)() const;
    void PlayCharacterSE(MVWorldObject* object, Pick pick, float delay);

    int _bgmSourceIdx = 0;
    int _pausedBGMSourceIdx = 0;
    engine::Ref<SoundManager> _sound;
    float _sePitch = 1;
};

}  // namespace morvella::Olvend::SoundManager
