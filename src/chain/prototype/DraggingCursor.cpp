/*
 * Turns a held mouse button into a drag vector for listeners and doesn't move the body itself.
 * Each Update reads the button, then the mouse, then raises the event, so a drag begins in the
 * frame of the press with that frame's position.
 */
#include "chain/prototype/DraggingCursor.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::prototype {

// t isn't clamped: with the defaults 0.25 gives 10 + 20 * 0.25 = 15, and a t above 1 exceeds the
// maximum.
void DraggingCursor::ChangeDraggingPower(float t) {
    _currentDraggingPower = _minDraggingPower + (_maxDraggingPower - _minDraggingPower) * t;
}

void DraggingCursor::Start() {
    if (engine::SpriteRenderer* r = _cursorRenderer.get()) r->set_color(_normalColor);
}

void DraggingCursor::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        _isDragging = true;
        if (engine::SpriteRenderer* r = _cursorRenderer.get()) r->set_color(_draggedColor);
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        _isDragging = false;
        if (engine::SpriteRenderer* r = _cursorRenderer.get()) r->set_color(_normalColor);
    }
    if (const engine::Camera* camera = engine::Camera::main()) {
        const engine::Vector3 screen = engine::Input::mousePosition();
        // The depth is the distance from the camera to the plane z = 0: a camera at z = -10 gives
        // 10. Without a main camera the last position stays in use.
        _mousePosition = camera->ScreenToWorldPoint({screen.x, screen.y, -camera->transform().position().z});
        if (engine::SpriteRenderer* r = _cursorRenderer.get()) r->transform().set_position(_mousePosition);
    }
    engine::Rigidbody* body = _draggedRb2d.get();
    if (!_isDragging || !body) return;
    const engine::Vector2 offset = engine::Vector2{_mousePosition.x, _mousePosition.y} - body->position();
    // Limits apply before the scale: with the defaults an offset of (7, -2) is clamped to (5, -2)
    // and sent as (15, -2), while an upward offset sends 0 for y.
    const float x = std::clamp(offset.x, _minLimit.x, _maxLimit.x);
    const float y = std::clamp(offset.y, _minLimit.y, _maxLimit.y);
    _onDragging.Invoke({x * _scale.x, y * _scale.y});
}

void DraggingCursor::Reflect(engine::Reflector& r) {
    r("draggedRb2d", _draggedRb2d)("cursorRenderer", _cursorRenderer)("minDraggingPower", _minDraggingPower);
    r("maxDraggingPower", _maxDraggingPower)("minLimit", _minLimit)("maxLimit", _maxLimit)("scale", _scale);
    r("normalColor", _normalColor)("draggedColor", _draggedColor)("isDragging", _isDragging);
    r("currentDraggingPower", _currentDraggingPower)("onDragging", _onDragging)("mousePosition",
                                                                                _mousePosition);
}

MV_REGISTER_COMPONENT(DraggingCursor);

}  // namespace morvella::prototype
