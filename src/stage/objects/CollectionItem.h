#pragma once
// The stage's coins: ten keys, C_1 to C_10. A coin already in the stage's save record is gone
// at its first frame; any character on screen collects the others into the run's store, which
// the stage's end writes to the save.
//
//   {"type": "CollectionItem", "_detector": "Coin", "_collectionItemKey": {"key": "C_3"},
//    "_idleSound": "Coin Hum", "_collectSound": "Coin Collect"}

#include <array>
#include <string>
#include <string_view>

#include "core/sound/CommonSoundKey.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "stage/objects/CharacterDetectors.h"

namespace engine {
class AudioSource;
}

namespace morvella::Levels::CollectionItems {

class CollectionItemKey {
public:
    static constexpr std::string_view unknown = "<null>";
    static constexpr std::array<std::string_view, 10> idList = {"C_1", "C_2", "C_3", "C_4", "C_5",
                                                                "C_6", "C_7", "C_8", "C_9", "C_10"};

    CollectionItemKey() = default;
    explicit CollectionItemKey(std::string key) : key(std::move(key)) {}
    operator const std::string&() const { return key; }  // NOLINT: a key is its text

    /// The key's place in idList, or -1.
    static int FindKeyIndex(std::string_view key);
    /// idList[idx], or `unknown` outside it.
    static std::string_view FindKeyAt(int idx);

    void Reflect(engine::Reflector& r) { r("key", key); }

    std::string key;
};

}  // namespace morvella::Levels::CollectionItems

namespace morvella {

class CollectionItem : public engine::Component {
public:
    /// In the selected stage's save record already; false without a selected waypoint.
    bool IsAlreadyCollected() const;
    bool isCollectedOnThisInstance() const { return _isCollectedOnThisInstance; }
    const std::string& key() const { return _collectionItemKey.key; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Event_OnEnter(engine::SceneObject* self, PeltoCharacter* character);
    void StopIdleSound();

    engine::Ref<PeltoCharacterTriggerDetector> _detector;
    Levels::CollectionItems::CollectionItemKey _collectionItemKey;
    CommonSoundKey _idleSound;
    CommonSoundKey _collectSound;
    bool _isCollectedOnThisInstance = false;
    engine::Ref<engine::AudioSource> _idleSoundSource;
};

}  // namespace morvella
