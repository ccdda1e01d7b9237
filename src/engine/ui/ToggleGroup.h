#pragma once
// Keeps at most one of its toggles on (radio buttons); without `_allowSwitchOff` exactly one
// stays on once any is: the first one at the start when none is.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff() const { return _allowSwitchOff; }
    void set_allowSwitchOff(bool allow) { _allowSwitchOff = allow; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    /// Turns every other toggle off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);

    void Reflect(Reflector& r) override { r("_allowSwitchOff", _allowSwitchOff); }

protected:
    void Start() override;

private:
    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
