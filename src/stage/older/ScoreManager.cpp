/*
 * Keeps two separate tallies for a run: scoring names with their counts, and score entries looked
 * up in a dictionary asset. World objects reach the second by having their id turned into a key,
 * and those calls funnel into AddScoreColumnWithKey, which files the entry in an overall list and
 * under its type. Characters reach the first through AddScoreOfCharacter. Waking publishes the
 * instance and empties both tallies, as does each retry.
 */
#include "stage/older/ScoreManager.h"

#include "chain/MVWorldObject.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVGlobalExtensions.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/scoring/ParticleSystemPoolDictionary.h"

namespace morvella {

void ScoreManager::Reflect(engine::Reflector& r) {
    r("_scoreDictionary", _scoreDictionary)("_eatenScoreNameRule", _eatenScoreNameRule)(
        "_attachScoreNameRule", _attachScoreNameRule)("_particleSystemPoolDict", _particleSystemPoolDict);
}

void ScoreManager::Awake() {
    _instance.Reset(this);
    Reset();
    MVUtility::AddEventListener(MVRuntimeEvents::OnRetryGame(), this, &ScoreManager::OnRetry);
}

void ScoreManager::Reset() {
    _scoreColumnDic.clear();
    _scoringDic = {};
    _scoringList = {};
    earningScoreColumnList = {};
    earningScoreColumnCategory = {};
}

void ScoreManager::AddScoring(const std::string& name) {
    // A new name starts at 0, so adding "Get Maid" twice leaves a count of 2 here and two elements
    // in the list, which also keeps the order of arrival.
    ++_scoringDic[name];
    _scoringList.push_back(name);
}

std::shared_ptr<ScoreData> ScoreManager::GetScoreColumn(std::string_view key) const {
    return _scoreDictionary ? _scoreDictionary->Dict().Get<ScoreData>(key) : nullptr;
}

int ScoreManager::AddScoreColumnWithKey(std::string_view id) {
    std::shared_ptr<ScoreData> data = GetScoreColumn(id);
    if (!data) return -1;
    // The same shared entry goes into both containers, so they must grow together. Earning one key
    // twice gives two elements in each.
    earningScoreColumnList.push_back(data);
    earningScoreColumnCategory[data->scoreType].push_back(data);
    return data->score;
}

std::string ScoreManager::ConvertId2CharacterScoreKey(std::string_view id) const {
    // The id fills the {0} of the rule: with the default rule, "Sumo" becomes "Sumo Attach".
    return MVGlobalExtensions::E_Format(_attachScoreNameRule, id);
}

std::string ScoreManager::ConvertId2EatenScoreKey(std::string_view id) const {
    return MVGlobalExtensions::E_Format(_eatenScoreNameRule, id);
}

std::optional<std::string> ScoreManager::ConvertId2ItemScoreKey(std::string_view id) {
    if (id == "LowItem") return "Get Low Item";
    if (id == "HighItem") return "Get High Item";
    return std::nullopt;
}

int ScoreManager::AddWithOptionalKey(const std::optional<std::string>& key) {
    // An absent key gives the same -1 as a key the dictionary lacks, so the result does not tell a
    // null object from an unknown id.
    return key ? AddScoreColumnWithKey(*key) : -1;
}

int ScoreManager::AddScoreColumnAsCharacter(const MVWorldObject* obj) {
    // The explicit std::optional gives both branches a common type; a plain string and
    // std::nullopt have none.
    return AddWithOptionalKey(obj ? std::optional(ConvertId2CharacterScoreKey(obj->ObjectID()))
                                  : std::nullopt);
}

int ScoreManager::AddScoreColumnAsEaten(const MVWorldObject* obj) {
    return AddWithOptionalKey(obj ? std::optional(ConvertId2EatenScoreKey(obj->ObjectID())) : std::nullopt);
}

int ScoreManager::AddScoreColumnAsItem(const MVWorldObject* obj) {
    return AddWithOptionalKey(obj ? ConvertId2ItemScoreKey(obj->ObjectID()) : std::nullopt);
}

void ScoreManager::AddScoreOfCharacter(const PeltoCharacter* character) {
    if (!character) return;
    const std::string& id = character->ObjectID();
    // Matching is exact and case-sensitive. "NearGuard" adds "Get NearGuard" to the name tally and
    // leaves the earned entries alone.
    for (const char* kind : {"Farmer", "Sumo", "NearGuard", "Maid"})
        if (id == kind) {
            AddScoring(std::string("Get ") + kind);
            return;
        }
}

const std::vector<std::shared_ptr<ScoreData>>* ScoreManager::GetCategorizedEarningScoreList(
    ScoreData::ScoreType type) const {
    // Using find avoids creating an empty section for a type that was merely asked about. The
    // returned pointer leads into the map, so it is valid only until the next Reset.
    auto found = earningScoreColumnCategory.find(type);
    return found != earningScoreColumnCategory.end() ? &found->second : nullptr;
}

int ScoreManager::GetCategoryScoreColumnCount(ScoreData::ScoreType type) const {
    const auto* list = GetCategorizedEarningScoreList(type);
    return list ? static_cast<int>(list->size()) : 0;
}

MV_REGISTER_COMPONENT(ScoreManager);

}  // namespace morvella
