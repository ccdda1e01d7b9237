#pragma once
// Turns a button into an on/off switch: a click flips the state, refreshes the label (unless
// told not to) and publishes the new state; `SetState` refreshes without publishing.
//
//   {"type": "ToggleButton", "_button": ".", "_localizedLabel": "./Label",
//    "_enableLocalizationKey": "STATUS_ON", "_disableLocalizationKey": "STATUS_OFF"}

#include <string>

#include "core/localization/LocalizationKey.h"
#include "core/localization/TMPLocalizedText.h"
#include "engine/streams/Subject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace morvella {

class ToggleButton : public engine::Component {
public:
    bool state() const { return _state; }
    void SetState(bool state);
    engine::Observable<bool> GetClickObservable() const { return _clickedObservable.AsObservable(); }
    void ApplyIndicatorWithState();
    void OnClicked();

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Text> _label;
    std::string _onText = "On";
    std::string _offText = "Off";
    bool _indicatorCanChangeAutomatically = true;
    bool _isLocalized = true;
    engine::Ref<TMPLocalizedText> _localizedLabel;
    LocalizationKey _enableLocalizationKey = LocalizationKey::STATUS_ON;
    LocalizationKey _disableLocalizationKey = LocalizationKey::STATUS_OFF;
    bool _state = false;
    engine::Subject<bool> _clickedObservable;
};

}  // namespace morvella
