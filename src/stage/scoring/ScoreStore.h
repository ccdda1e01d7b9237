#pragma once
// The store of every stage: one ledger entry per occurrence in earning order, the sections
// rebuilt from it before each query, and a stream told of each add at once.
//
//   {"type": "ScoreStore", "_connectedScoreNameRule": "{0} Attach", "_devouredScoreNameRule": "{0} Eaten"}

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/streams/Subject.h"
#include "stage/scoring/BaseScoreStore.h"

namespace morvella {

class ScoreStore : public BaseScoreStore {
public:
    void Clear() override;
    /// `_connectedScoreNameRule` formatted with `id` ("{0} Attach").
    std::string ConvertConnectedId(std::string_view id) const override;
    /// `_devouredScoreNameRule` formatted with `id` ("{0} Eaten").
    std::string ConvertDevouredId(std::string_view id) const override;
    /// Adds the dictionary's score under `id`; a key the dictionary lacks adds nothing.
    void AddScore(std::string_view id) override;
    /// One more occurrence of `data` (null is ignored), told to the add stream before returning.
    void AddScoreData(std::shared_ptr<const ScoreData> data);
    int GetTypeCount(ScoreData::ScoreType type) override;
    std::vector<ScoreColumn> GetEarningList(ScoreData::ScoreType type) override;
    StatTypeDictionary GetStatTypeDictionary() const override;
    engine::Observable<std::shared_ptr<const ScoreData>> GetObservableOnAdd() const override {
        return _observableOnAdd.AsObservable();
    }
    int CalcTotalScore() const override;

    const std::vector<std::shared_ptr<const ScoreData>>& earningList() const { return _earningList; }

    void Reflect(engine::Reflector& r) override;

private:
    void RebuildCategories();

    std::string _connectedScoreNameRule = "{0} Attach";
    std::string _devouredScoreNameRule = "{0} Eaten";
    std::vector<std::shared_ptr<const ScoreData>> _earningList;
    std::map<ScoreData::ScoreType, std::vector<std::shared_ptr<const ScoreData>>> _categorizedDictionary;
    bool _isListDirty = false;
    engine::Subject<std::shared_ptr<const ScoreData>> _observableOnAdd;
};

}  // namespace morvella
