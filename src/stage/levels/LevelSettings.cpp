/*
 * Maps a level's settings to their stored fields and defines how the random state nested in them
 * is read and written as JSON. The field names are the stored keys, so renaming one cuts it off
 * from existing data.
 */
#include "stage/levels/LevelSettings.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(LevelSettings);

void LevelSettings::Reflect(engine::Reflector& r) {
    r("_repSettingsTable", _repSettingsTable)("_initialRepSettingsDict", _initialRepSettingsDict)(
        "_levelRootPrefab", _levelRootPrefab)("_levelEnvironmentBGPrefab", _levelEnvironmentBGPrefab)(
        "_levelOtherPrefabs", _levelOtherPrefabs)("_slomotionTime", _slomotionTime, {0, 60})(
        "_timeToCloseTheMouth", _timeToCloseTheMouth, {0, 600})("_mouthClosingCurve", _mouthClosingCurve)(
        "_makeEliteReverseDirection", _makeEliteReverseDirection)("_bottomPosition", _bottomPosition)(
        "_bottomPositionPrefabs", _bottomPositionPrefabs)("_bgmKey", _bgmKey)(
        "_rngStateIsLocked", _rngStateIsLocked)("_rngState", _rngState)(
        "_stageAdsSettings", _stageAdsSettings)("_overridePhysicsParams", _overridePhysicsParams)(
        "_distanceBetweenEachCharacters", _distanceBetweenEachCharacters);
}

}  // namespace morvella

namespace engine {

// A partial object changes only the words it names: {"s0": 7} over 1, 2, 3, 4 gives 7, 2, 3, 4. A
// word that is not a number throws, with the words before it already replaced.
void FieldIO<Random::State, void>::Read(const nlohmann::json& j, Random::State& field, ReadContext&) {
    if (!j.is_object()) throw std::runtime_error("expected {\"s0\", \"s1\", \"s2\", \"s3\"}");
    auto word = [&](const char* key, std::uint32_t& out) {
        if (auto it = j.find(key); it != j.end()) out = it->get<std::uint32_t>();
    };
    word("s0", field.s0);
    word("s1", field.s1);
    word("s2", field.s2);
    word("s3", field.s3);
}

// Writes all four words, so reading the result back restores the whole state whatever the field
// held before.
void FieldIO<Random::State, void>::Write(nlohmann::json& j, const Random::State& field) {
    j = {{"s0", field.s0}, {"s1", field.s1}, {"s2", field.s2}, {"s3", field.s3}};
}

}  // namespace engine
