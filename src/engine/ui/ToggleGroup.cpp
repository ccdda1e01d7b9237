/*
 * Holds references to the registered toggles and turns the others off when one goes on.
 * NotifyToggleOn writes their state directly, because Toggle::Set would ask this group whether
 * switching off is allowed.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace engine {

MV_REGISTER_COMPONENT(ToggleGroup);

bool ToggleGroup::AnyTogglesOn() const {
    for (const Ref<Toggle>& t : _toggles)
        if (t && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& t : _toggles)
        if (t && t->isOn()) on.push_back(t.get());
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool allow = _allowSwitchOff;
    // Toggle::Set refuses to turn off the last toggle unless this is true, so the rule is lifted
    // for the loop only.
    _allowSwitchOff = true;
    auto toggles = _toggles;
    for (Ref<Toggle>& t : toggles)
        if (t) t->Set(false, sendCallback);
    _allowSwitchOff = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Works on a copy, since a listener may register or unregister toggles during the loop.
    auto toggles = _toggles;
    for (Ref<Toggle>& ref : toggles) {
        Toggle* t = ref.get();
        if (!t || t == toggle || !t->isOn()) continue;
        t->_isOn = false;
        t->ShowGraphic();
        if (sendCallback) t->_onValueChanged.Invoke(false);
    }
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Erasing first keeps one entry per toggle and drops references gone empty.
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
    _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::Start() {
    if (_allowSwitchOff || AnyTogglesOn()) return;
    for (Ref<Toggle>& t : _toggles)
        if (t) {
            t->set_isOn(true);
            // Stops at the first live toggle, also because its listeners may have changed
            // _toggles.
            return;
        }
}

}  // namespace engine
