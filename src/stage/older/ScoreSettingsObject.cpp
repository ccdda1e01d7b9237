/*
 * Answers score lookups from one settings asset in two independent ways: a scan of the item list
 * by name or id, and a keyed fetch from the table.
 */
#include "stage/older/ScoreSettingsObject.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void ScoreSettingsObject::Reflect(engine::Reflector& r) {
    r("items", items)("table", table);
}

int ScoreSettingsObject::GetScore(std::string_view name) const {
    // The scan stops at the first match, and -1 keeps a miss distinct from an item worth 0.
    for (const ScoringItem& item : items)
        if (item.name == name) return item.score;
    return -1;
}

bool ScoreSettingsObject::TryGetScoreAtID(std::string_view id, std::string& name, int& score,
                                          bool& isBulk) const {
    for (const ScoringItem& item : items)
        if (item.id == id) {
            name = item.name;
            score = item.score;
            isBulk = item.isBulk;
            return true;
        }
    // Outputs are overwritten on a miss too, so values from an earlier lookup do not linger.
    name.clear();
    score = 0;
    isBulk = false;
    return false;
}

std::shared_ptr<ScoreData> ScoreSettingsObject::GetScoreColumn(std::string_view id) const {
    return table.Get<ScoreData>(id);
}

MV_REGISTER_ASSET(ScoreSettingsObject);
MV_REGISTER_ASSET(MVScoreRecordObject);

}  // namespace morvella
