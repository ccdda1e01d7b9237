#pragma once
// The older score manager: counts scoring names and the score entries earned, per receipt
// section, from its own score dictionary. It empties itself when it wakes and at every
// retry; the run's scores go through the score store instead.
//
//   {"type": "ScoreManager", "_scoreDictionary": "settings/older/ScoreDictionary"}

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/DictionaryObject.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "stage/scoring/ScoreData.h"

namespace morvella {

class MVWorldObject;
class ParticleSystemPoolDictionary;
class PeltoCharacter;

struct ScoreRecord {
    ScoreRecord() = default;
    ScoreRecord(std::string name, int num, int score) : name(std::move(name)), num(num), score(score) {}
    std::string name;
    int num = 0;
    int score = 0;
};

class ScoreManager : public engine::Component {
public:
    /// The last one to wake; null once it is gone.
    static ScoreManager* instance() { return _instance.get(); }

    void Reset();
    void AddScoring(const std::string& name);
    /// Null when the key is absent.
    std::shared_ptr<ScoreData> GetScoreColumn(std::string_view key) const;
    /// The entry's score, or -1 (and nothing recorded) when there is none.
    int AddScoreColumnWithKey(std::string_view id);

    std::string ConvertId2CharacterScoreKey(std::string_view id) const;
    std::string ConvertId2EatenScoreKey(std::string_view id) const;
    /// "Get Low Item" and "Get High Item"; none for any other id.
    static std::optional<std::string> ConvertId2ItemScoreKey(std::string_view id);

    int AddScoreColumnAsCharacter(const MVWorldObject* obj);
    int AddScoreColumnAsEaten(const MVWorldObject* obj);
    int AddScoreColumnAsItem(const MVWorldObject* obj);
    int AddScoreAsOther(std::string_view id) { return AddScoreColumnWithKey(id); }
    /// Adds the scoring name of a farmer, sumo, guard or maid; nothing for others.
    void AddScoreOfCharacter(const PeltoCharacter* character);

    const std::vector<std::shared_ptr<ScoreData>>& GetEarningScoreList() const {
        return earningScoreColumnList;
    }
    /// Null when the section has none.
    const std::vector<std::shared_ptr<ScoreData>>* GetCategorizedEarningScoreList(
        ScoreData::ScoreType type) const;
    int GetCategoryScoreColumnCount(ScoreData::ScoreType type) const;

    std::vector<ScoreRecord> GetScoreRecords() const { return {}; }
    std::vector<ScoreRecord> GetScoreRecordsBulk() const { return {}; }
    int GetScoreSettingsAtName(std::string_view name) const { return -1; }
    int GetScoreOfCharacter(const PeltoCharacter* character) const { return -1; }
    int GetScoreAsCharacter(const MVWorldObject* obj) const { return 0; }

    const std::map<std::string, int>& scoringDic() const { return _scoringDic; }
    const std::vector<std::string>& scoringList() const { return _scoringList; }
    std::size_t scoreColumnCount() const { return _scoreColumnDic.size(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    void OnRetry() { Reset(); }
    int AddWithOptionalKey(const std::optional<std::string>& key);

    std::shared_ptr<DictionaryObject> _scoreDictionary;
    std::string _eatenScoreNameRule = "{0} Eaten";
    std::string _attachScoreNameRule = "{0} Attach";
    // Nothing reads it.
    engine::Ref<ParticleSystemPoolDictionary> _particleSystemPoolDict;
    // Only ever emptied.
    std::map<std::shared_ptr<ScoreData>, int> _scoreColumnDic;
    std::map<std::string, int> _scoringDic;
    std::vector<std::string> _scoringList;
    std::vector<std::shared_ptr<ScoreData>> earningScoreColumnList;
    std::map<ScoreData::ScoreType, std::vector<std::shared_ptr<ScoreData>>> earningScoreColumnCategory;

    static inline engine::Ref<ScoreManager> _instance;
    static inline const bool _instanceReset =
        engine::ProcessState::Register("ScoreManager instance", [] { _instance.Reset(); });
};

}  // namespace morvella
