/*
 * Both world-point calls reduce to a screen point and meet in ShowInScreenPosition, which stores
 * the base position, zeroes the clock and raises `_isShown`. Update then places and tints the text
 * frame by frame until its time is over, and gives the object back through DisactivatePoolable.
 */
#include "ui/FlowTextUI.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace morvella {

MV_REGISTER_COMPONENT(FlowTextUI);

void FlowTextUI::Reflect(engine::Reflector& r) {
    r("label", _label)("hideTime", _hideTime)("positionCurve", _positionCurve)("alphaCurve", _alphaCurve)(
        "moveDistance", _moveDistance);
}

void FlowTextUI::Show(const std::string& text, engine::Vector3 worldPosition) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 point = camera->WorldToScreenPoint(worldPosition);
    ShowInScreenPosition(text, {point.x, point.y});
}

void FlowTextUI::ShowInsideCamera(const std::string& text, engine::Vector3 worldPosition) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
    // A point at viewport x 1.3, beyond the right edge, is pulled back to 0.9.
    viewport.x = std::clamp(viewport.x, 0.1f, 0.9f);
    viewport.y = std::clamp(viewport.y, 0.1f, 0.9f);
    const engine::Vector3 point = camera->ViewportToScreenPoint(viewport);
    ShowInScreenPosition(text, {point.x, point.y});
}

void FlowTextUI::ShowInScreenPosition(const std::string& text, engine::Vector2 position) {
    if (engine::Text* label = _label.get()) label->set_text(text);
    _basePosition = position;
    transform().set_position({position.x, position.y, 0});
    _elapsedTime = 0;
    _isShown = true;
}

void FlowTextUI::Update() {
    if (!_isShown) return;
    // Tested before the clock advances, so the end pose at t = 1 gets a frame of its own before
    // the object goes off.
    if (_elapsedTime > _hideTime) {
        _isShown = false;
        DisactivatePoolable();
        return;
    }
    _elapsedTime += engine::Time::deltaTime();
    // A `hideTime` of zero goes straight to the end pose and avoids the division.
    const float t = _hideTime > 0 ? std::min(_elapsedTime / _hideTime, 1.0f) : 1.0f;
    // Measured from the base, so frames don't add up: a curve value of 0.5 with distance 100 is 50
    // above it.
    const float rise = _positionCurve.Evaluate(t) * _moveDistance;
    transform().set_position({_basePosition.x, _basePosition.y + rise, 0});
    if (engine::Text* label = _label.get()) {
        engine::Color color = label->color();
        color.a = _alphaCurve.Evaluate(t);
        label->set_color(color);
    }
}

}  // namespace morvella
