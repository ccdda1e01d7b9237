#pragma once
// The replacement table a stage uses: one keyed table of entries per kind of level object,
// the kind being a unit's `typeIdx` and the position in that table its `idx`.
//
//   {"type": "ReplacementSettingsTable",
//    "CommonCharactersDict": "settings/levels/S01/CommonCharacters", ...}

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/DictionaryObject.h"
#include "stage/levels/BaseReplacementSettingsTable.h"

namespace morvella {

class ReplacementSettingsTable : public BaseReplacementSettingsTable {
public:
    static constexpr int kTypeCount = 9;

    /// The entry at `idx` of kind `typeIdx`; none outside 0..8, without that kind's table,
    /// outside it, or when the value is no replacement entry.
    std::shared_ptr<BaseReplacementSettings> GetReplacementSettings(int typeIdx, int idx) const override;
    using BaseReplacementSettingsTable::GetReplacementSettings;
    /// One display name per entry of kind `typeIdx`, in order: "[None]" for a missing value or
    /// one that is no replacement entry; one empty text when the kind has no table.
    std::vector<std::string> GetNamesInType(int typeIdx) const override;
    /// An entry of kind `typeIdx` drawn uniformly (one draw; none and no draw for a missing
    /// or empty kind).
    std::shared_ptr<BaseReplacementSettings> GetReplacementSettingsAtRandom(int typeIdx) const override;

    /// The table of one kind; null outside 0..8 or when unset.
    const DictionaryObject* GetDictionary(int typeIdx) const;

    void Reflect(engine::Reflector& r) override;

    std::shared_ptr<DictionaryObject> CommonCharactersDict;
    std::shared_ptr<DictionaryObject> SpeciaCharactersDict;
    std::shared_ptr<DictionaryObject> ItemsDict;
    std::shared_ptr<DictionaryObject> MoveObstacleObject;
    std::shared_ptr<DictionaryObject> ObstaclesDict;
    std::shared_ptr<DictionaryObject> OthersDict;
    std::shared_ptr<DictionaryObject> EnvironmentDict;
    std::shared_ptr<DictionaryObject> ExperimentalDict;
    std::shared_ptr<DictionaryObject> CollectionDict;

private:
    std::array<const std::shared_ptr<DictionaryObject>*, kTypeCount> Dictionaries() const;
};

}  // namespace morvella
