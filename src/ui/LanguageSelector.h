#pragma once
// Steps through a list of languages with a left and a right button, wrapping at both ends, and
// publishes the chosen one. The label always shows `localizationKey` (each language's own
// name), so it reads right once the listener has switched the language. With no languages a
// move is ignored.
//
//   {"type": "LanguageSelector", "_localizedLabel": "./Name", "_left": "./Left", "_right": "./Right",
//    "localizationKey": "LANGUAGE_NAME", "_languageCodes": [0, 1, 2]}

#include <vector>

#include "core/localization/LanguageCode.h"
#include "core/localization/LocalizationKey.h"
#include "core/localization/TMPLocalizedText.h"
#include "engine/streams/Subject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace morvella {

class LanguageSelector : public engine::Component {
public:
    LocalizationKey localizationKey = LocalizationKey::LANGUAGE_NAME;

    int currentIndex() const { return _currentIndex; }
    void set_languageCodes(std::vector<LanguageCode> codes) { _languageCodes = std::move(codes); }

    /// Selects the language (index 0 when it is not listed) without publishing.
    void SetCurrentLanguage(LanguageCode langCode);
    /// The first index of `langCode`; 0 when it is not listed.
    int GetIndexFromLanguage(LanguageCode langCode) const;
    void MoveLeft();
    void MoveRight();
    void UpdateLabelWithCurrentPosition();
    engine::Observable<LanguageCode> GetChangeObservable() const { return _changeObservable.AsObservable(); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void Move(int step);

    engine::Ref<engine::Text> _label;
    engine::Ref<TMPLocalizedText> _localizedLabel;
    engine::Ref<engine::Button> _left;
    engine::Ref<engine::Button> _right;
    std::vector<LanguageCode> _languageCodes;
    int _currentIndex = 0;
    engine::Subject<LanguageCode> _changeObservable;
    bool _warnedEmpty = false;
};

}  // namespace morvella
