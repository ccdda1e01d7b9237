/*
 * Turns the first two touches into zoom events, driven by the touch count in each frame. Frame
 * begins a pinch, ends it or sends a step, and the begin frame goes straight on to its first step.
 * Distances are compared within a single frame, using the touches' own deltas, so no earlier
 * length is stored. The world anchor is fixed at the begin and repeated in every step, even if the
 * fingers' midpoint drifts.
 */
#include "core/input/PinchZoomEventProvider.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UI.h"

namespace morvella {

MV_REGISTER_COMPONENT(PinchZoomEventProvider);

void PinchZoomEventProvider::Reflect(engine::Reflector& r) {
    r("targetCamera", _targetCamera)("PinchMovement", _pinchMovement)("NormaliezedValue", _normaliezedValue);
    r("_showDebugInfo", _showDebugInfo)("_debugLabel", _debugLabel);
}

void PinchZoomEventProvider::Start() {
    engine::UpdateStream::EveryUpdate().Subscribe([this] { Frame(); }).AddTo(this);
}

float PinchZoomEventProvider::AdjustedLength(engine::Vector2 d) const {
    switch (_pinchMovement) {
        case Movement::RawPixels:
            return d.magnitude();
        case Movement::NormalizedOnScreen: {
            const float width = static_cast<float>(engine::Screen::width());
            const float height = static_cast<float>(engine::Screen::height());
            // Each axis is scaled before the length is taken: on a 1000 by 2000 screen a
            // difference of (300, 800) becomes (0.3, 0.4), length 0.5.
            return engine::Vector2(d.x / width, d.y / height).magnitude();
        }
        case Movement::NormalizedOnValue:
            // With the default divisor of 100, 250 pixels read 2.5; the divisor must not be zero.
            return d.magnitude() / _normaliezedValue;
    }
    // Reached only if the setting holds a number outside the enum; it then counts as raw pixels.
    return d.magnitude();
}

void PinchZoomEventProvider::Frame() {
    if (!isActiveAndEnabled()) return;
    const int count = engine::Input::touchCount();
    engine::Camera* camera = _targetCamera.get();
    // The camera is needed only here, to place the anchor; a pinch under way continues without it.
    if (!_isPinching && camera && count == 2) {
        _startingTouch0 = engine::Input::GetTouch(0);
        _startingTouch1 = engine::Input::GetTouch(1);
        const engine::Vector2 middle = (_startingTouch0.position + _startingTouch1.position) * 0.5f;
        // The depth passed is the camera's distance to the plane z = 0 when it stands at negative
        // z: at z -10 it is 10.
        _pinchAnchorInWorld =
            camera->ScreenToWorldPoint({middle.x, middle.y, -camera->transform().position().z});
        _isPinching = true;
        _zoomBegun.OnNext();
    }
    // A third finger ends the pinch as well; when the count returns to two, a new pinch begins
    // with a new anchor.
    if (_isPinching && count != 2) {
        _isPinching = false;
        _zoomEnded.OnNext();
        return;
    }
    if (!_isPinching || count != 2) return;
    const engine::Touch t0 = engine::Input::GetTouch(0);
    const engine::Touch t1 = engine::Input::GetTouch(1);
    // Subtracting the delta gives where each finger was before. Fingers at x 400 and 600 that each
    // moved 10 outwards were 180 apart and are now 200: a change of 20 raw pixels, or 0.02 on a
    // screen 1000 wide. Spreading is positive, closing negative.
    const engine::Vector2 prev0 = t0.position - t0.deltaPosition;
    const engine::Vector2 prev1 = t1.position - t1.deltaPosition;
    const float previous = AdjustedLength(prev0 - prev1);
    const float current = AdjustedLength(t0.position - t1.position);
    const float change = current - previous;
    if (_showDebugInfo)
        if (engine::Text* label = _debugLabel.get())
            label->set_text(MVGlobalExtensions::E_Format("[prev] {0} [current] {1} [delta] {2}", previous,
                                                         current, change));
    _zoom.OnNext({{_pinchAnchorInWorld.x, _pinchAnchorInWorld.y}, change});
}

}  // namespace morvella
