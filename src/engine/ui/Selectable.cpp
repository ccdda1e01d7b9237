/*
 * Derives one display state from pointer, selection and interactability, and tints a graphic to
 * match. Event handlers set a flag and call ApplyState, which starts a fade when the state differs
 * from the one last shown. Update repeats that check each frame, catching changes that arrive
 * without an event, such as a group above being switched off.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(transform());
}

// The order of the tests is the precedence: a control held down stays Pressed after the pointer
// leaves it, and Selected shows only when the pointer is neither down nor inside.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    if (_selected) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::ApplyState(bool instant) {
    SelectionState state = currentSelectionState();
    // Without this check Update would restart the fade every frame. It also means that new colours
    // for an unchanged state wait for the next state change or an instant call.
    if (_shownOnce && state == _shown && !instant) return;
    _shown = state;
    _shownOnce = true;
    Graphic* graphic = _targetGraphic.get();
    if (!graphic || _transition != SelectableTransition::ColorTint) return;
    Color tint = _colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            tint = _colors.normalColor;
            break;
        case SelectionState::Highlighted:
            tint = _colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = _colors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = _colors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = _colors.disabledColor;
            break;
    }
    float m = _colors.colorMultiplier;
    // Each channel, alpha included, is capped at 1: 0.78 with a multiplier of 2 gives 1, not 1.56.
    tint = {std::min(1.0f, tint.r * m), std::min(1.0f, tint.g * m), std::min(1.0f, tint.b * m),
            std::min(1.0f, tint.a * m)};
    graphic->CrossFadeColor(tint, instant ? 0 : _colors.fadeDuration);
}

void Selectable::OnEnable() {
    ApplyState(true);
}

void Selectable::OnDisable() {
    // The pointer may leave or be released while the control is disabled, so both flags are
    // dropped; `_selected` is kept.
    _pointerDown = _pointerInside = false;
    if (Graphic* graphic = _targetGraphic.get()) graphic->CrossFadeColor(_colors.normalColor, 0);
    // Makes the next ApplyState apply its tint even if the state is the one shown before.
    _shownOnce = false;
}

void Selectable::Update() {
    ApplyState(false);
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    _pointerDown = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    _pointerDown = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    ApplyState(false);
}

void Selectable::OnSelect() {
    _selected = true;
    ApplyState(false);
}

void Selectable::OnDeselect() {
    _selected = false;
    ApplyState(false);
}

void Selectable::Reflect(Reflector& r) {
    r("_interactable", _interactable)("_targetGraphic", _targetGraphic)("_transition", _transition)("_colors",
                                                                                                    _colors);
}

}  // namespace engine
