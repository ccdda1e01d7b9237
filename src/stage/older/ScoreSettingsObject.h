#pragma once
// The older score settings: scoring items by id and name, and a table of score entries by
// id. The empty older score-record asset sits beside it.
//
//   {"type": "ScoreSettingsObject", "items": [{"id": "farmer", "name": "Get Farmer", "score": 100}],
//    "table": {"keys": ["farmer"], "values": [{"value": "settings/score/FarmerAttach"}]}}

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/ObjectDictionary.h"
#include "core/settings/MVSettingsAsset.h"
#include "stage/scoring/ScoreData.h"

namespace morvella {

class ScoreSettingsObject : public MVSettingsAsset {
public:
    struct ScoringItem {
        std::string id;
        std::string name;
        int score = 0;
        bool isBulk = false;
        void Reflect(engine::Reflector& r) { r("id", id)("name", name)("score", score)("isBulk", isBulk); }
    };

    /// The first item of that name's score; -1 for none.
    int GetScore(std::string_view name) const;
    /// The first item of that id; false with an empty name, 0 and false when there is none.
    bool TryGetScoreAtID(std::string_view id, std::string& name, int& score, bool& isBulk) const;
    /// The table's value under `id` when it is a score entry; null otherwise.
    std::shared_ptr<ScoreData> GetScoreColumn(std::string_view id) const;

    void Reflect(engine::Reflector& r) override;

    std::vector<ScoringItem> items;
    ObjectDictionary table;
};

class MVScoreRecordObject : public MVSettingsAsset {};

}  // namespace morvella
