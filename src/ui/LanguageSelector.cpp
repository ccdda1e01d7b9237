/*
 * Keeps an index into the language list and moves it on button clicks. Start hooks the buttons;
 * MoveLeft and MoveRight share Move, which wraps the index, refreshes the label and then publishes
 * the language. SetCurrentLanguage sets the index from outside and stays silent, so a listener
 * that calls it back causes no loop.
 */
#include "ui/LanguageSelector.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
const engine::Logger log{"ui"};
}

MV_REGISTER_COMPONENT(LanguageSelector);

void LanguageSelector::Reflect(engine::Reflector& r) {
    r("_label", _label)("_localizedLabel", _localizedLabel)("_left", _left)("_right", _right)(
        "localizationKey", localizationKey)("_languageCodes", _languageCodes)("_currentIndex", _currentIndex);
}

void LanguageSelector::Start() {
    MVGlobalExtensions::E_AddClickListener(_left.get(), this, &LanguageSelector::MoveLeft);
    MVGlobalExtensions::E_AddClickListener(_right.get(), this, &LanguageSelector::MoveRight);
}

void LanguageSelector::SetCurrentLanguage(LanguageCode langCode) {
    _currentIndex = GetIndexFromLanguage(langCode);
    UpdateLabelWithCurrentPosition();
}

int LanguageSelector::GetIndexFromLanguage(LanguageCode langCode) const {
    for (std::size_t i = 0; i < _languageCodes.size(); ++i)
        if (_languageCodes[i] == langCode) return static_cast<int>(i);
    return 0;
}

void LanguageSelector::MoveLeft() {
    Move(-1);
}

void LanguageSelector::MoveRight() {
    Move(1);
}

void LanguageSelector::Move(int step) {
    const int count = static_cast<int>(_languageCodes.size());
    if (count == 0) {
        // Warns once per selector, not on each click.
        if (!_warnedEmpty) {
            _warnedEmpty = true;
            log.Warning("The language selector on {} lists no languages; its buttons do nothing",
                        sceneObject()->name());
        }
        return;
    }
    // The second modulo is needed because C++ keeps the sign: with 3 languages, left from 0 gives
    // -1, then 2, and right from 2 gives 0. It also brings an index left over from a longer list
    // back into range.
    _currentIndex = ((_currentIndex + step) % count + count) % count;
    UpdateLabelWithCurrentPosition();
    _changeObservable.OnNext(_languageCodes[static_cast<std::size_t>(_currentIndex)]);
}

void LanguageSelector::UpdateLabelWithCurrentPosition() {
    if (TMPLocalizedText* label = _localizedLabel.get()) label->SetLocalizationKey(localizationKey);
}

}  // namespace morvella
