/*
 * Records earned scores in a ledger and answers queries from it. AddScore resolves a key and hands
 * the data to AddScoreData, which appends it and tells the subscribers. Counts and receipt lines
 * by type go through sections derived from the ledger, while the statistics and the total walk the
 * ledger directly.
 */
#include "stage/scoring/ScoreStore.h"

#include <algorithm>

#include "core/helpers/MVGlobalExtensions.h"
#include "core/helpers/Saturating.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ScoreStore);

void ScoreStore::Reflect(engine::Reflector& r) {
    r("_connectedScoreNameRule", _connectedScoreNameRule)("_devouredScoreNameRule", _devouredScoreNameRule);
}

// Subscribers of the add stream stay subscribed and are not told of the clearing.
void ScoreStore::Clear() {
    _earningList.clear();
    _categorizedDictionary.clear();
    _isListDirty = false;
}

// With the default rule, "Farmer" becomes "Farmer Attach".
std::string ScoreStore::ConvertConnectedId(std::string_view id) const {
    return MVGlobalExtensions::E_Format(_connectedScoreNameRule, id);
}

std::string ScoreStore::ConvertDevouredId(std::string_view id) const {
    return MVGlobalExtensions::E_Format(_devouredScoreNameRule, id);
}

void ScoreStore::AddScore(std::string_view id) {
    AddScoreData(ScoreData::Find(id));
}

void ScoreStore::AddScoreData(std::shared_ptr<const ScoreData> data) {
    if (!data) return;
    _earningList.push_back(data);
    _isListDirty = true;
    // Told last, so a subscriber that asks for the total or a section already finds this score
    // included.
    _observableOnAdd.OnNext(data);
}

void ScoreStore::RebuildCategories() {
    // The flag stays set, so every query once anything was added walks the whole ledger.
    if (!_isListDirty) return;
    // Emptied first, since the loop appends the whole ledger again and would otherwise count
    // earlier scores twice.
    _categorizedDictionary.clear();
    for (const auto& data : _earningList)
        if (data) _categorizedDictionary[data->scoreType].push_back(data);
}

int ScoreStore::GetTypeCount(ScoreData::ScoreType type) {
    RebuildCategories();
    auto it = _categorizedDictionary.find(type);
    // A section exists only once it has a score, so a type without any gives -1, not 0.
    return it == _categorizedDictionary.end() ? -1 : static_cast<int>(it->second.size());
}

std::vector<BaseScoreStore::ScoreColumn> ScoreStore::GetEarningList(ScoreData::ScoreType type) {
    RebuildCategories();
    auto it = _categorizedDictionary.find(type);
    if (it == _categorizedDictionary.end()) return {};
    std::vector<ScoreColumn> lines;
    for (const auto& data : it->second) {
        // Occurrences merge by pointer, not by content: A, B, A gives A with 2 and B with 1, in
        // order of first earning, while two equal but separate objects keep their own lines.
        auto line =
            std::find_if(lines.begin(), lines.end(), [&](const ScoreColumn& c) { return c.column == data; });
        if (line == lines.end())
            lines.push_back({data, 1});
        else
            ++line->count;
    }
    return lines;
}

BaseScoreStore::StatTypeDictionary ScoreStore::GetStatTypeDictionary() const {
    StatTypeDictionary byStat;
    for (const auto& data : _earningList) {
        if (!data) continue;
        // Groups follow the order in which their statistic first occurs and hold one element per
        // occurrence; scores with StatType::None form a group too.
        auto entry = std::find_if(byStat.begin(), byStat.end(),
                                  [&](const auto& e) { return e.first == data->statType; });
        if (entry == byStat.end())
            byStat.push_back({data->statType, {data}});
        else
            entry->second.push_back(data);
    }
    return byStat;
}

int ScoreStore::CalcTotalScore() const {
    int total = 0;
    // Negative scores subtract: 100, 100 and -50 give 150. The sum clamps at the limits of int
    // instead of wrapping.
    for (const auto& data : _earningList)
        if (data) total = SaturatingAdd(total, data->score);
    return total;
}

}  // namespace morvella
