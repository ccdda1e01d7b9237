/*
 * Turns reported hoop passes into scores by stepping through an authored table. Start resolves the
 * keys to score data once, Increment moves the position and pays the pass, and Update drops back
 * to the first entry when the countdown restarted by Increment runs out. The cached data and the
 * table share their indices, so passes score only after Start has filled the cache.
 */
#include "stage/scoring/HoopComboScore.h"

#include "core/helpers/Saturating.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/scoring/BaseScoreStore.h"
#include "stage/scoring/ScoreEffectEmitter.h"
#include "ui/MainSceneUI.h"

namespace morvella {
namespace {

const engine::Logger log{"score"};

}  // namespace

MV_REGISTER_COMPONENT(HoopComboScore);

void HoopComboScore::Reflect(engine::Reflector& r) {
    r("_comboScores", _comboScores);
}

void HoopComboScore::Start() {
    ResetCombo();
    _timer = SimpleTimer();
    _cachedScores.assign(_comboScores.size(), nullptr);
    for (size_t i = 0; i < _comboScores.size(); ++i) {
        _cachedScores[i] = ScoreData::Find(_comboScores[i].scoreKey);
        if (!_cachedScores[i])
            log.Warning(
                "Hoop combo on '{}': entry {} names the score key '{}', which the score dictionary lacks; "
                "its passes count but score nothing",
                sceneObject()->name(), i, _comboScores[i].scoreKey);
    }
}

void HoopComboScore::Update() {
    if (_timer.Update(engine::Time::deltaTime())) ResetCombo();
}

void HoopComboScore::ResetCombo() {
    _comboCount = 0;
    _totalScore = 0;
    _comboScoreIndex = 0;
    _nextScoreComboCount = _comboScores.empty() ? 0 : _comboScores.front().count;
}

void HoopComboScore::Increment(engine::Transform* effectTransform) {
    _comboCount = SaturatingAdd(_comboCount, 1);
    const int entries = static_cast<int>(_comboScores.size());
    // With an empty table the pass is counted, but nothing scores and no countdown starts.
    if (_comboScoreIndex < 0 || _comboScoreIndex >= entries) return;
    // The threshold is a running sum of the counts: 3, 2 and 5 give 3, 5 and 10, so pass 3 already
    // scores the second entry and pass 5 the third. One pass moves at most one entry.
    if (_comboCount >= _nextScoreComboCount && _comboScoreIndex + 1 < entries) {
        _nextScoreComboCount = SaturatingAdd(_nextScoreComboCount,
                                             _comboScores[static_cast<size_t>(_comboScoreIndex + 1)].count);
        ++_comboScoreIndex;
    }
    const ComboScoreEntry& entry = _comboScores[static_cast<size_t>(_comboScoreIndex)];
    const size_t index = static_cast<size_t>(_comboScoreIndex);
    const ScoreData* cached = index < _cachedScores.size() ? _cachedScores[index].get() : nullptr;
    if (cached) {
        if (BaseScoreStore* store = BaseScoreStore::instance()) store->AddScore(entry.scoreKey);
        ScoreEffectEmitter* emitter = ScoreEffectEmitter::instance();
        if (effectTransform && emitter) emitter->Emit(entry.scoreKey, effectTransform->position());
    }
    MainSceneUI* hud = MainSceneUI::instance();
    if (BaseMainSceneComboUI* display = hud ? hud->comboUI() : nullptr) {
        // The total serves the display, so it grows only while there is one.
        if (cached) _totalScore = SaturatingAdd(_totalScore, cached->score);
        display->ShowComboEffect(_comboScoreIndex, _comboCount, _totalScore);
    }
    // Set after the advance, so the entry just scored decides how long the next pass may take.
    _timer.set_time(entry.interval);
}

}  // namespace morvella
