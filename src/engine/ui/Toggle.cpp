/*
 * Clicks and setters go through Set, which may refuse to turn a toggle off for its group's sake,
 * lets the group turn the others off, and then updates the graphic and calls the listeners.
 * Membership follows enabling: OnEnable registers with the group and OnDisable unregisters, so a
 * disabled toggle changes state without consulting or disturbing its group.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

MV_REGISTER_COMPONENT(Toggle);

void Toggle::set_isOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    ToggleGroup* group = _group.get();
    // A group that must keep one on keeps this one on when it is the only one.
    if (!on && group && !group->allowSwitchOff() && isActiveAndEnabled()) {
        bool otherOn = false;
        for (Toggle* t : group->ActiveToggles())
            if (t != this) otherOn = true;
        if (!otherOn) return;
    }
    _isOn = on;
    // _isOn is already set here, so listeners of the toggles being turned off see this one on; its
    // own listeners run last.
    if (on && group && isActiveAndEnabled()) group->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) _onValueChanged.Invoke(_isOn);
}

void Toggle::set_group(ToggleGroup* group) {
    if (ToggleGroup* old = _group.get()) old->UnregisterToggle(this);
    _group = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (_isOn) group->NotifyToggleOn(this);
    }
}

void Toggle::set_graphic(Graphic* graphic) {
    _graphic = graphic;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = _graphic.get()) g->set_enabled(_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.get()) {
        group->RegisterToggle(this);
        // The others go off without calling their listeners, unlike in set_group, where they are
        // told.
        if (_isOn) group->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* group = _group.get()) group->UnregisterToggle(this);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsInteractable()) return;
    set_isOn(!_isOn);
}

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r("_isOn", _isOn)("_group", _group)("_graphic", _graphic)("_onValueChanged", _onValueChanged);
}

}  // namespace engine
