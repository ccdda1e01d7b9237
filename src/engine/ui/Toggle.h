#pragma once
// An on/off control: a click flips it (within a ToggleGroup, it turns the others off and, if
// the group does not allow it, cannot turn itself off); `_graphic` (the check mark) is drawn
// only while it is on. `_onValueChanged` gets the new state.
//
//   {"type": "Toggle", "_isOn": true, "_graphic": "Check", "_group": "../Languages"}

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return _isOn; }
    /// Tells the listeners when the state changes.
    void set_isOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return _group.get(); }
    void set_group(ToggleGroup* group);
    Graphic* graphic() const { return _graphic.get(); }
    void set_graphic(Graphic* graphic);
    UIEvent<bool>& onValueChanged() { return _onValueChanged; }

    void OnPointerClick(PointerEventData& data) override;
    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
    UIEvent<bool> _onValueChanged;
};

}  // namespace engine
