#pragma once
// A control that answers a click (press and release over it, without a drag away) while it
// is interactable: handlers bound in data run first, then listeners added in code.
//
//   {"type": "Button", "_targetGraphic": "./", "_onClick": [{"target": "Form", "method": "OnClickedClose"}]}

#include "engine/scene/BoundEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    BoundEvent& onClick() { return _onClick; }
    /// Clicks it from code (nothing when it is not interactable).
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void Reflect(Reflector& r) override;

private:
    BoundEvent _onClick;
};

}  // namespace engine
