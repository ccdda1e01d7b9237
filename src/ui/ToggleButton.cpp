/*
 * Keeps an on/off state and mirrors it in a label. Clicks go through OnClicked, which also
 * publishes, while code uses SetState, which does not, so a subscriber may call SetState without
 * causing another event.
 */
#include "ui/ToggleButton.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ToggleButton);

void ToggleButton::Reflect(engine::Reflector& r) {
    r("_button", _button)("_label", _label)("_onText", _onText)("_offText", _offText)(
        "_indicatorCanChangeAutomatically", _indicatorCanChangeAutomatically)("_isLocalized", _isLocalized)(
        "_localizedLabel", _localizedLabel)("_enableLocalizationKey", _enableLocalizationKey)(
        "_disableLocalizationKey", _disableLocalizationKey)("_state", _state);
}

// Only wires the click; the label is left alone until SetState, a click or a direct
// ApplyIndicatorWithState.
void ToggleButton::Start() {
    MVGlobalExtensions::E_AddClickListener(_button.get(), this, &ToggleButton::OnClicked);
}

void ToggleButton::SetState(bool state) {
    _state = state;
    ApplyIndicatorWithState();
}

void ToggleButton::OnClicked() {
    _state = !_state;
    if (_indicatorCanChangeAutomatically) ApplyIndicatorWithState();
    // Published last, so subscribers that read state() already see the new value.
    _clickedObservable.OnNext(_state);
}

// The localized flag alone picks the label: with it set, a missing _localizedLabel does not fall
// back to _label.
void ToggleButton::ApplyIndicatorWithState() {
    if (_isLocalized) {
        if (TMPLocalizedText* label = _localizedLabel.get())
            label->SetLocalizationKey(_state ? _enableLocalizationKey : _disableLocalizationKey);
    } else if (engine::Text* label = _label.get()) {
        label->set_text(_state ? _onText : _offText);
    }
}

}  // namespace morvella
