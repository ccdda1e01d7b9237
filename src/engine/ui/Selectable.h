#pragma once
// The base of the controls: whether the player may use it (`_interactable`, and every
// CanvasGroup above allowing it), and how it shows its state by tinting `_targetGraphic`
// (normal, highlighted under the pointer, pressed, selected, disabled), fading over
// `fadeDuration` seconds of real time.
//
//   {"type": "Button", "_interactable": true, "_targetGraphic": "./", "_transition": 1,
//    "_colors": {"pressedColor": [0.7, 0.7, 0.7, 1], "fadeDuration": 0.1}}

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Graphic;

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
enum class SelectableTransition { None = 0, ColorTint = 1 };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    void Reflect(Reflector& r) {
        r("normalColor", normalColor)("highlightedColor", highlightedColor)("pressedColor", pressedColor);
        r("selectedColor", selectedColor)("disabledColor", disabledColor)("colorMultiplier", colorMultiplier);
        r("fadeDuration", fadeDuration);
    }
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable() const { return _interactable; }
    void set_interactable(bool interactable) { _interactable = interactable; }
    /// Interactable, allowed by every group above, and active.
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return _targetGraphic.get(); }
    void set_targetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    SelectableTransition transition() const { return _transition; }
    void set_transition(SelectableTransition transition) { _transition = transition; }
    const ColorBlock& colors() const { return _colors; }
    void set_colors(const ColorBlock& colors) { _colors = colors; }
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return _pointerDown; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ApplyState(bool instant);

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    SelectableTransition _transition = SelectableTransition::ColorTint;
    ColorBlock _colors;
    bool _pointerDown = false;
    bool _pointerInside = false;
    bool _selected = false;
    SelectionState _shown = SelectionState::Normal;
    bool _shownOnce = false;
};

}  // namespace engine
