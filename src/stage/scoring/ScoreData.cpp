/*
 * Looks score data up by key in the dictionary of the main game settings and binds its authored
 * fields.
 */
#include "stage/scoring/ScoreData.h"

#include "core/settings/MVGameSettings.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(ScoreData);

// Missing settings or a missing dictionary give null just like an unknown key, so callers need a
// single null check.
std::shared_ptr<ScoreData> ScoreData::Find(std::string_view key) {
    const MVGameSettings* settings = MVGameSettings::main();
    const DictionaryObject* dictionary = settings ? settings->scoreDictionary().get() : nullptr;
    return dictionary ? dictionary->Dict().Get<ScoreData>(key) : nullptr;
}

void ScoreData::Reflect(engine::Reflector& r) {
    r("scoreName", scoreName)("scoreType", scoreType)("score", score)("localizationKey", localizationKey)(
        "emittedEffect", emittedEffect)("popupEffectType", popupEffectType)("statType", statType);
}

}  // namespace morvella
