#pragma once
// The older sound layers' development scene (`--scene OlderSoundDev`): a button per operation
// of the older sound manager, its controller, the older players, the demo and the frog. The
// controller's character handlers and the demo's slow-motion handlers are registered here,
// since no game code registers them; the character events are raised with the scene's
// character. The status line shows the sources and the mixer's values.
//
//   {"type": "OlderSoundDev", "_status": "./Status", "_sound": "Sound", "_player": "Players",
//    "_demo": "Demo", "_character": "Farmer", "_frog": "settings/audio/olvend/FrogSounds"}
//   button: "_onClick": [{"target": "Canvas", "method": "Run", "argument": "se"}]

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Text;
}

namespace morvella {

class DefaultSoundPlayer;
class PeltoCharacter;
class SoundDemo;
class SoundPlayer;

namespace VL3 {
class FrogSounds;
}
namespace Olvend::SoundManager {
class MVSoundController;
class SoundManager;
}  // namespace Olvend::SoundManager

class OlderSoundDev : public engine::Component {
public:
    /// One operation by name (the buttons' arguments); an unknown name is logged.
    void Run(const std::string& what);
    /// The sources and mixer values, as the status line shows them.
    std::string Describe() const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    Olvend::SoundManager::SoundManager* manager() const;
    Olvend::SoundManager::MVSoundController* controller() const;
    void PlayOnSoundPlayer(Olvend::SoundManager::SoundManager* manager);
    /// Builds the default player's source set, once.
    void SetUpDefaultPlayer();

    engine::Ref<engine::Text> _status;
    engine::Ref<engine::SceneObject> _sound;
    engine::Ref<SoundPlayer> _player;
    engine::Ref<DefaultSoundPlayer> _defaultPlayer;
    engine::Ref<SoundDemo> _demo;
    engine::Ref<PeltoCharacter> _character;
    std::shared_ptr<VL3::FrogSounds> _frog;
    std::string _last = "Pick an operation";
};

}  // namespace morvella
