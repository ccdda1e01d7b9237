/*
 * Turns a left click, or a Press from code, into the bound click event while the control is
 * interactable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/TypeRegistry.h"

namespace engine {

MV_REGISTER_COMPONENT(Button);

void Button::Press() {
    if (IsInteractable()) _onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button == PointerButton::Left) Press();
}

void Button::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r("_onClick", _onClick);
}

}  // namespace engine
