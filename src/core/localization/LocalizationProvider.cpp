/*
 * Joins dictionary, font settings and current language into lookups, and pushes a changed language
 * out to the scenes. Both lookups first reset their output, then check each link of the chain, so
 * a failed call leaves a defined default. After set_language, UpdateAllLocalizaleInLoadedScenes
 * has to be called for elements to be applied again.
 */
#include "core/localization/LocalizationProvider.h"

#include "core/helpers/MVGlobalUtility.h"
#include "core/localization/LocalizableBase.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_ASSET(LocalizationProvider);

// Hands out the slot itself, so main() and set_main() work on the same pointer.
std::shared_ptr<LocalizationProvider>& LocalizationProvider::Main() {
    static auto* slot = new std::shared_ptr<LocalizationProvider>();
    return *slot;
}

namespace {
// The initializer exists for its side effect: it registers a callback that releases the main
// provider.
const bool kReset =
    engine::ProcessState::Register("localization provider", [] { LocalizationProvider::set_main(nullptr); });
}  // namespace
MV_REGISTER_ASSET(LocalizationSettings);

bool LocalizationProvider::TryGetText(LocalizationKey key, LanguageCode language, std::string& text) const {
    text = kUnknownText;
    if (!_mainDictionary || !_localizationSettings) return false;
    const std::vector<Translation>* translations = _mainDictionary->TryGetValue(key);
    if (!translations) return false;
    const int index = static_cast<int>(language);
    if (index < 0 || index >= static_cast<int>(translations->size())) return false;
    text = (*translations)[static_cast<size_t>(index)].text;
    return true;
}

bool LocalizationProvider::TryGetLanguageFontData(LanguageCode language, LanguageFontTypes fontType,
                                                  TMP_LanguageFontData& data) const {
    data = TMP_LanguageFontData();
    if (!_mainDictionary || !_localizationSettings) return false;
    const TMP_LanguageFontSet* set = _localizationSettings->FindSet(language);
    if (!set) return false;
    const int index = static_cast<int>(fontType);
    // The role number is the position in the set; a shorter set fails here rather than giving
    // another role's font.
    if (index < 0 || index >= static_cast<int>(set->lang_sets.size())) return false;
    data = set->lang_sets[static_cast<size_t>(index)];
    return true;
}

void LocalizationProvider::UpdateAllLocalizaleInLoadedScenes() {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        auto found =
            MVGlobalUtility::GetComponentsInScene<LocalizableBase>(engine::SceneManager::GetSceneAt(i));
        // A scene for which the search yields no list is skipped; the remaining scenes are still
        // handled.
        if (!found) continue;
        for (LocalizableBase* element : *found)
            element->ApplyByProvider(this, element->TakesTextFromKey(), true, true);
    }
}

}  // namespace morvella
