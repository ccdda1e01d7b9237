#pragma once
// A view that scrolls `_content` (a child of `_viewport`, usually sized by a layout group
// and a size fitter) by dragging and by the wheel. After a drag the content glides on
// (`_inertia`, slowing by `_decelerationRate` per second); past its edges it is pulled back
// with a spring (Elastic, taking about `_elasticity` seconds), stopped (Clamped), or left
// (Unrestricted). Runs on real time. The normalised position is 0 at the left or bottom end
// and 1 at the right or top end.
//
//   {"type": "ScrollRect", "_content": "Viewport/Content", "_viewport": "Viewport",
//    "_horizontal": false, "_vertical": true, "_movementType": 1}

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    RectTransform* content() const { return _content.get(); }
    void set_content(RectTransform* content) { _content = content; }
    /// The viewport; its own RectTransform when unset.
    RectTransform* viewport() const;
    void set_viewport(RectTransform* viewport) { _viewport = viewport; }
    bool horizontal() const { return _horizontal; }
    void set_horizontal(bool v) { _horizontal = v; }
    bool vertical() const { return _vertical; }
    void set_vertical(bool v) { _vertical = v; }
    MovementType movementType() const { return _movementType; }
    void set_movementType(MovementType type) { _movementType = type; }
    float elasticity() const { return _elasticity; }
    void set_elasticity(float seconds) { _elasticity = seconds; }
    bool inertia() const { return _inertia; }
    void set_inertia(bool v) { _inertia = v; }
    float decelerationRate() const { return _decelerationRate; }
    void set_decelerationRate(float rate) { _decelerationRate = rate; }
    /// Canvas units per wheel notch.
    float scrollSensitivity() const { return _scrollSensitivity; }
    void set_scrollSensitivity(float s) { _scrollSensitivity = s; }

    /// Canvas units per second.
    Vector2 velocity() const { return _velocity; }
    void set_velocity(Vector2 v) { _velocity = v; }
    bool isDragging() const { return _dragging; }
    Vector2 normalizedPosition();
    void set_normalizedPosition(Vector2 position);
    float horizontalNormalizedPosition();
    void set_horizontalNormalizedPosition(float value);
    float verticalNormalizedPosition();
    void set_verticalNormalizedPosition(float value);
    void StopMovement() { _velocity = {}; }
    UIEvent<Vector2>& onValueChanged() { return _onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    void Reflect(Reflector& r) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedPosition(int axis);
    bool LocalCursor(Vector2 screen, Vector2& local) const;

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 30;
    UIEvent<Vector2> _onValueChanged;

    Rect _viewBounds, _contentBounds;
    Rect _prevViewBounds, _prevContentBounds;
    Vector2 _prevPosition;
    bool _hasPrev = false;
    Vector2 _velocity;
    bool _dragging = false;
    bool _scrolling = false;
    Vector2 _pointerStartLocal, _contentStartPosition;
};

}  // namespace engine
