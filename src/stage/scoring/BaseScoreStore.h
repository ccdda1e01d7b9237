#pragma once
// The run's score ledger, as every scorer sees it: scores are added by key, and the ending
// reads them back by receipt section, by statistic and as a total. The base keeps nothing.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/helpers/Saturating.h"
#include "core/singletons/Singleton.h"
#include "core/stats/StatType.h"
#include "engine/streams/Observable.h"
#include "stage/scoring/ScoreData.h"

namespace morvella {

class BaseScoreStore : public Global::Singleton<BaseScoreStore> {
public:
    /// One receipt line: a kind of score and how often it occurred.
    struct ScoreColumn {
        std::shared_ptr<const ScoreData> column;
        int count = 0;
        /// The kind's points times the count.
        int CalcTotalScore() const { return column ? SaturatingMultiply(column->score, count) : 0; }
    };
    /// The occurrences of each statistic, keys in the order each first occurred.
    using StatTypeDictionary =
        std::vector<std::pair<StatType, std::vector<std::shared_ptr<const ScoreData>>>>;

    virtual void Clear() {}
    /// The score key of a character joining; empty in the base.
    virtual std::string ConvertConnectedId(std::string_view id) const { return {}; }
    /// The score key of a character swallowed; empty in the base.
    virtual std::string ConvertDevouredId(std::string_view id) const { return {}; }
    virtual void AddScore(std::string_view id) {}
    /// Occurrences in a section; -1 when it has none.
    virtual int GetTypeCount(ScoreData::ScoreType type) { return -1; }
    /// A section's lines in the order each kind first occurred; empty when it has none.
    virtual std::vector<ScoreColumn> GetEarningList(ScoreData::ScoreType type) { return {}; }
    virtual StatTypeDictionary GetStatTypeDictionary() const { return {}; }
    /// Every score added, as it is added; an empty stream in the base.
    virtual engine::Observable<std::shared_ptr<const ScoreData>> GetObservableOnAdd() const { return {}; }
    virtual int CalcTotalScore() const { return 0; }
};

}  // namespace morvella
