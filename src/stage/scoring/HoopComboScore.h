#pragma once
// The hoop combo of a stage: passes while boosting climb a table of entries, each scoring its
// key for `count` passes before the next entry takes over (the last one stays), and the combo
// starts again at the first entry when no pass comes within the current entry's interval.
// Entries (k0, 3), (k1, 2), (k2, 5) score k0 for passes 1-2, k1 for 3-4 and k2 from 5 on.
//
//   {"type": "HoopComboScore", "_comboScores": [{"scoreKey": "Hoop Combo 1", "count": 3, "interval": 2}]}

#include <memory>
#include <string>
#include <vector>

#include "core/helpers/SimpleTimer.h"
#include "stage/scoring/ComboScoreBase.h"
#include "stage/scoring/ScoreData.h"

namespace morvella {

class HoopComboScore : public ComboScoreBase {
public:
    struct ComboScoreEntry {
        std::string scoreKey;
        int count = 0;
        /// Seconds of game time before the combo resets.
        float interval = 0;
        void Reflect(engine::Reflector& r) { r("scoreKey", scoreKey)("count", count)("interval", interval); }
    };

    /// Counts a pass and scores the current entry's key; with a HUD, shows the combo.
    void Increment(engine::Transform* effectTransform) override;
    void ResetCombo() override;

    int comboCount() const { return _comboCount; }
    int totalScore() const { return _totalScore; }
    int comboScoreIndex() const { return _comboScoreIndex; }
    int nextScoreComboCount() const { return _nextScoreComboCount; }
    const SimpleTimer& timer() const { return _timer; }
    std::vector<ComboScoreEntry>& comboScores() { return _comboScores; }

    void Reflect(engine::Reflector& r) override;

protected:
    /// Resets, and caches each entry's score; an entry whose key the dictionary lacks is named
    /// in the log once and scores nothing (its passes still count).
    void Start() override;
    void Update() override;

private:
    std::vector<ComboScoreEntry> _comboScores;
    int _comboCount = 0;
    int _totalScore = 0;
    int _comboScoreIndex = 0;
    int _nextScoreComboCount = 0;
    SimpleTimer _timer;
    std::vector<std::shared_ptr<const ScoreData>> _cachedScores;
};

}  // namespace morvella
