#pragma once
// One stage's level: its content templates and replacement table, the candidates for the
// first character, the slow-motion and mouth timings, the music, the random state every start
// sets, the video-break settings and the chain spacing. Read-only at run time except the random
// state, which a start records when the state is not locked (and which is never saved).
//
//   {"type": "LevelSettings", "_repSettingsTable": "settings/levels/S01/ReplacementTable",
//    "_levelRootPrefab": "templates/levels/S01/Root", "_bottomPositionPrefabs": [],
//    "_rngState": {"s0": 1, "s1": 2, "s2": 3, "s3": 4}}
//
// A missing `_bottomPositionPrefabs` reads apart from an empty one: only a level that has the
// array moves the bottom root.

#include <memory>
#include <optional>
#include <vector>

#include "core/containers/DictionaryObject.h"
#include "core/settings/MVSettingsAsset.h"
#include "core/sound/CommonSoundKey.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Random.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Template.h"
#include "stage/levels/ReplacementSettingsTable.h"

namespace morvella {

class StageAdsSettings;

class LevelSettings : public MVSettingsAsset {
public:
    using Templates = std::vector<std::shared_ptr<engine::Template>>;

    const std::shared_ptr<ReplacementSettingsTable>& repSettingsTable() const { return _repSettingsTable; }
    /// The first-character candidates: replacement entries keyed by name.
    const std::shared_ptr<DictionaryObject>& initialRepSettingsDict() const {
        return _initialRepSettingsDict;
    }
    const std::shared_ptr<engine::Template>& levelRootPrefab() const { return _levelRootPrefab; }
    const std::shared_ptr<engine::Template>& levelEnvironmentBGPrefab() const {
        return _levelEnvironmentBGPrefab;
    }
    /// Absent when the level has no such array.
    const std::optional<Templates>& levelOtherPrefabs() const { return _levelOtherPrefabs; }
    const std::shared_ptr<engine::Template>& GetLevelRootPrefab() const { return _levelRootPrefab; }
    const std::shared_ptr<engine::Template>& GetLevelEnvironmentBGPrefab() const {
        return _levelEnvironmentBGPrefab;
    }
    const std::optional<Templates>& GetLevelOtherPrefabs() const { return _levelOtherPrefabs; }
    /// Seconds of real time.
    float slomotionTime() const { return _slomotionTime; }
    /// Seconds of real time from the ending's start to the mouth starting to close.
    float timeToCloseTheMouth() const { return _timeToCloseTheMouth; }
    const engine::AnimationCurve& mouthClosingCurve() const { return _mouthClosingCurve; }
    bool makeEliteReverseDirection() const { return _makeEliteReverseDirection; }
    /// World y of the bottom root.
    float bottomPosition() const { return _bottomPosition; }
    /// Absent when the level has no such array (then the bottom root stays where it is).
    const std::optional<Templates>& bottomPositionPrefabs() const { return _bottomPositionPrefabs; }
    /// Key i plays on music channel i.
    const std::vector<CommonSoundKey>& bgmKey() const { return _bgmKey; }
    bool rngStateIsLocked() const { return _rngStateIsLocked; }
    const engine::Random::State& rngState() const { return _rngState; }
    void set_rngState(engine::Random::State state) { _rngState = state; }
    /// The level's video-break settings (held by path, read as the type asked for); may be null.
    template <class T = StageAdsSettings>
    std::shared_ptr<T> stageAdsSettings() const {
        return _stageAdsSettings.Get<T>();
    }
    bool overridePhysicsParams() const { return _overridePhysicsParams; }
    float distanceBetweenEachCharacters() const { return _distanceBetweenEachCharacters; }

    void Reflect(engine::Reflector& r) override;

private:
    std::shared_ptr<ReplacementSettingsTable> _repSettingsTable;
    std::shared_ptr<DictionaryObject> _initialRepSettingsDict;
    std::shared_ptr<engine::Template> _levelRootPrefab;
    std::shared_ptr<engine::Template> _levelEnvironmentBGPrefab;
    std::optional<Templates> _levelOtherPrefabs;
    float _slomotionTime = 3;
    float _timeToCloseTheMouth = 4;
    engine::AnimationCurve _mouthClosingCurve = engine::AnimationCurve::EaseInOut(0, 0, 3, 1);
    bool _makeEliteReverseDirection = false;
    float _bottomPosition = 1000;
    std::optional<Templates> _bottomPositionPrefabs;
    std::vector<CommonSoundKey> _bgmKey;
    bool _rngStateIsLocked = true;
    engine::Random::State _rngState{};
    engine::AssetRef _stageAdsSettings;
    bool _overridePhysicsParams = false;
    float _distanceBetweenEachCharacters = 4;
};

}  // namespace morvella

namespace engine {

// The generator's state as {"s0": ..., "s1": ..., "s2": ..., "s3": ...}; missing words keep theirs.
template <>
struct FieldIO<Random::State, void> {
    static void Read(const nlohmann::json& j, Random::State& field, ReadContext& context);
    static void Write(nlohmann::json& j, const Random::State& field);
};

}  // namespace engine
