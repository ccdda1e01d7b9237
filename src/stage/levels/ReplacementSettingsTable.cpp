/*
 * Resolves a kind number and a position to a replacement entry. Every lookup goes through
 * GetDictionary, which turns the kind into one of the dictionaries or null. Callers must expect
 * null for an unknown kind, an unset dictionary or an empty entry.
 */
#include "stage/levels/ReplacementSettingsTable.h"

#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(ReplacementSettingsTable);

void ReplacementSettingsTable::Reflect(engine::Reflector& r) {
    r("CommonCharactersDict", CommonCharactersDict)("SpeciaCharactersDict", SpeciaCharactersDict)(
        "ItemsDict", ItemsDict)("MoveObstacleObject", MoveObstacleObject)("ObstaclesDict", ObstaclesDict)(
        "OthersDict", OthersDict)("EnvironmentDict", EnvironmentDict)("ExperimentalDict", ExperimentalDict)(
        "CollectionDict", CollectionDict);
}

// The order here defines the kind numbers: 0 is CommonCharactersDict, 4 ObstaclesDict, 8
// CollectionDict. Units store these numbers, so reordering would point them at other entries; add
// new kinds at the end. kTypeCount must equal the length of the list, since a larger value would
// leave null pointers that GetDictionary dereferences. The pointers refer to this table's members
// and are valid only while it lives.
std::array<const std::shared_ptr<DictionaryObject>*, ReplacementSettingsTable::kTypeCount>
ReplacementSettingsTable::Dictionaries() const {
    return {&CommonCharactersDict, &SpeciaCharactersDict, &ItemsDict,
            &MoveObstacleObject,   &ObstaclesDict,        &OthersDict,
            &EnvironmentDict,      &ExperimentalDict,     &CollectionDict};
}

const DictionaryObject* ReplacementSettingsTable::GetDictionary(int typeIdx) const {
    // Checked before the cast, as a negative kind would become a huge index.
    if (typeIdx < 0 || typeIdx >= kTypeCount) return nullptr;
    return Dictionaries()[static_cast<size_t>(typeIdx)]->get();
}

std::shared_ptr<BaseReplacementSettings> ReplacementSettingsTable::GetReplacementSettings(int typeIdx,
                                                                                          int idx) const {
    const DictionaryObject* dict = GetDictionary(typeIdx);
    return dict ? dict->Dict().GetAt<BaseReplacementSettings>(idx) : nullptr;
}

std::vector<std::string> ReplacementSettingsTable::GetNamesInType(int typeIdx) const {
    const DictionaryObject* dict = GetDictionary(typeIdx);
    // No dictionary gives a list of one blank name, while a dictionary without entries gives an
    // empty list.
    if (!dict) return {std::string()};
    std::vector<std::string> names;
    for (int i = 0; i < dict->Dict().Count(); ++i) {
        auto entry = dict->Dict().GetAt<BaseReplacementSettings>(i);
        // An empty entry still takes a place, so that name i belongs to position i in
        // GetReplacementSettings.
        names.push_back(entry ? entry->GetDisplayName() : "[None]");
    }
    return names;
}

std::shared_ptr<BaseReplacementSettings> ReplacementSettingsTable::GetReplacementSettingsAtRandom(
    int typeIdx) const {
    const DictionaryObject* dict = GetDictionary(typeIdx);
    // The draw is left to the dictionary, so only the kind is checked here.
    return dict ? dict->Dict().GetRandom<BaseReplacementSettings>() : nullptr;
}

}  // namespace morvella
