#pragma once
// The prototype's drag cursor: a sprite that follows the mouse and, while button 0 is held,
// raises the clamped and scaled offset from the dragged body to the mouse each frame.

#include "engine/core/Math.h"
#include "engine/scene/BoundValueEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Rigidbody;
class SpriteRenderer;
}  // namespace engine

namespace morvella::prototype {

class DraggingCursor : public engine::Component {
public:
    using DraggingEvent = engine::BoundValueEvent<engine::Vector2>;

    engine::Rigidbody* draggedRb2d() const { return _draggedRb2d.get(); }
    void set_draggedRb2d(engine::Rigidbody* body) { _draggedRb2d.Reset(body); }
    bool isDragging() const { return _isDragging; }
    float currentDraggingPower() const { return _currentDraggingPower; }
    engine::Vector3 mousePosition() const { return _mousePosition; }
    DraggingEvent& onDragging() { return _onDragging; }

    /// The power at zoom level t: lerp(min, max, t).
    void ChangeDraggingPower(float t);

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Rigidbody> _draggedRb2d;
    engine::Ref<engine::SpriteRenderer> _cursorRenderer;
    float _minDraggingPower = 10;
    float _maxDraggingPower = 30;
    engine::Vector2 _minLimit{-5, -5};
    engine::Vector2 _maxLimit{5, 0};
    engine::Vector2 _scale{3, 1};
    engine::Color _normalColor;
    engine::Color _draggedColor;
    bool _isDragging = false;
    float _currentDraggingPower = 10;
    DraggingEvent _onDragging;
    engine::Vector3 _mousePosition;
};

}  // namespace morvella::prototype
