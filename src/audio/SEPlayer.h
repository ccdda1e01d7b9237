#pragma once
// The sound-effect player: a key becomes a clip of the common table's effects side, a
// character id and moment a clip of the character table, and the clip plays on the pooled
// sound effects (Tolvane::AudioSystem). Character sounds share one window: at most one
// starts per `_charaSEInterval` of game time, the window closing before the clip is looked
// up, so a missing clip or a refusal still uses it.

#include <memory>
#include <string>
#include <unordered_map>

#include "audio/BaseSEPlayer.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioClip;
}

namespace morvella {

class AudioSourcePositionUpdater;

class SEPlayer : public BaseSEPlayer {
public:
    engine::AudioSource* PlayCommonSE(const std::string& key) override;
    engine::AudioSource* PlayCommonSE(const std::string& key, engine::Vector3 position) override;
    engine::AudioSource* PlayCommonSE(const std::string& key, engine::Transform* transform) override;
    engine::AudioSource* PlayCharacterSE(const std::string& id, CharacterSEType type) override;
    engine::AudioSource* PlayCharacterSE(const std::string& id, CharacterSEType type,
                                         engine::Vector3 position) override;
    engine::AudioSource* PlayCharacterSE(const std::string& id, CharacterSEType type,
                                         engine::Transform* transform) override;
    /// Stops every source this player started that still exists, and forgets them.
    void StopAll() override;
    bool CheckIfCanPlay() const { return true; }

    /// Game time left before the next character sound may start.
    float measuredCharaSEInterval() const { return _measuredCharaSEInterval; }
    int usedSetCount() const { return static_cast<int>(_usedSet.size()); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Update() override;

private:
    static std::shared_ptr<engine::AudioClip> CommonClip(const std::string& key);
    static std::shared_ptr<engine::AudioClip> CharacterClip(const std::string& id, CharacterSEType type);
    /// Closes the character window; false while it is still closed.
    bool TryOpenCharacterWindow();
    engine::AudioSource* Remember(engine::AudioSource* source);
    engine::AudioSource* Follow(engine::AudioSource* source, engine::Transform* transform);

    float _charaSEInterval = 0.5f;
    engine::Ref<AudioSourcePositionUpdater> _positionUpdater;
    std::unordered_map<engine::InstanceId, engine::Ref<engine::AudioSource>> _usedSet;
    float _measuredCharaSEInterval = 0;
};

}  // namespace morvella
