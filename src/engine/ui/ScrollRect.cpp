/*
 * Scrolls a content element under a viewport by changing its anchored position, in answer to
 * drags, the wheel, glide and spring motion, and normalised positions set by code. Before a move,
 * UpdateBounds measures both boxes in the viewport's space, and CalculateOffset tells how far the
 * content must shift to cover the view again. Drag handlers place the content while `_dragging` is
 * set; LateUpdate turns that movement into `_velocity`, runs the motion after release and reports
 * changes through `_onValueChanged`.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Matrix2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

MV_REGISTER_COMPONENT(ScrollRect);

namespace {

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

/// How far content dragged past an edge by `overStretching` moves: less and less.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result is bounded by the view's size and takes the sign of the overshoot. An overshoot
    // of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
    return (1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1)) * viewSize *
           Mathf::Sign(overStretching);
}

/// A critically damped spring towards `target` (velocity kept in `speed`).
float SmoothDamp(float current, float target, float& speed, float smoothTime, float deltaTime) {
    // The floor keeps `omega` finite when the elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * deltaTime;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * e;
    float result = target + (change + temp) * e;
    // True when the step has reached or passed the target; it then lands there with no speed left.
    // The division needs a non-zero `deltaTime`, which LateUpdate checks before calling.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = (result - target) / deltaTime;
    }
    return result;
}

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.get()) return v;
    return sceneObject()->GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewport();
    RectTransform* content = _content.get();
    _viewBounds = view ? view->rect() : Rect{};
    if (!content || !view) {
        _contentBounds = {};
        return;
    }
    // The content's box in the viewport's space.
    Matrix2D toView;
    Matrix2D viewToCanvas = view->LocalToCanvas();
    Matrix2D canvasToView;
    // When the viewport's matrix has no inverse, `_contentBounds` keeps its last value although
    // `_viewBounds` is already new.
    if (!viewToCanvas.TryInverse(canvasToView)) return;
    toView = canvasToView * content->LocalToCanvas();
    Rect r = content->rect();
    // Rotation can make any corner the outermost, so all four are mapped and the upright box
    // around them is taken.
    Vector2 corners[4] = {toView.Apply({r.xMin(), r.yMin()}), toView.Apply({r.xMax(), r.yMin()}),
                          toView.Apply({r.xMax(), r.yMax()}), toView.Apply({r.xMin(), r.yMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    Rect bounds = Rect::MinMax(x0, y0, x1, y1);
    // Content smaller than the view counts as the view's size, placed by its pivot.
    Vector2 pivot = content->pivot();
    if (bounds.width < _viewBounds.width) {
        float excess = _viewBounds.width - bounds.width;
        bounds.x -= excess * pivot.x;
        bounds.width = _viewBounds.width;
    }
    if (bounds.height < _viewBounds.height) {
        float excess = _viewBounds.height - bounds.height;
        // With pivot y 1, content 120 high in a view of 200 grows downwards by 80 and keeps its
        // top edge, so it rests at the top with nothing to scroll.
        bounds.y -= excess * pivot.y;
        bounds.height = _viewBounds.height;
    }
    _contentBounds = bounds;
}

// Returns the correction to add after the content has moved by `delta` from its measured place;
// zero means the view is covered. For a view from 0 to 200 and content that would span 30 to 430,
// `offset.x` is -30.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    if (_horizontal) {
        float min = _contentBounds.xMin() + delta.x, max = _contentBounds.xMax() + delta.x;
        float maxOffset = _viewBounds.xMax() - max, minOffset = _viewBounds.xMin() - min;
        // Gaps of up to 0.001 count as none, so rounding residue does not set the spring going.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (_vertical) {
        float min = _contentBounds.yMin() + delta.y, max = _contentBounds.yMax() + delta.y;
        float maxOffset = _viewBounds.yMax() - max, minOffset = _viewBounds.yMin() - min;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.get();
    if (!content) return;
    Vector2 now = content->anchoredPosition();
    // An axis that is switched off keeps its present value, whatever the caller asked for.
    if (!_horizontal) position.x = now.x;
    if (!_vertical) position.y = now.y;
    if (position != now) {
        content->set_anchoredPosition(position);
        // Callers go on to use the bounds, so they are measured again at once. This works before
        // the next layout because LocalToCanvas reads the anchored position directly.
        UpdateBounds();
    }
}

bool ScrollRect::LocalCursor(Vector2 screen, Vector2& local) const {
    RectTransform* view = viewport();
    return view && view->ScreenPointToLocalPoint(screen, local);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    // Clearing the velocity this early stops a glide even if no OnBeginDrag follows.
    if (data.button == PointerButton::Left) _velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left || !isActiveAndEnabled() || !_content) return;
    UpdateBounds();
    if (!LocalCursor(data.position, _pointerStartLocal)) return;
    _contentStartPosition = _content->anchoredPosition();
    // Set last, once both starting points are known, because OnDrag relies on them whenever this
    // flag is true.
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!_dragging || data.button != PointerButton::Left || !_content) return;
    Vector2 cursor;
    if (!LocalCursor(data.position, cursor)) return;
    UpdateBounds();
    // Measured from the start of the drag rather than the last event, so rubber resistance and
    // skipped events do not add up to drift between cursor and content.
    Vector2 position = _contentStartPosition + (cursor - _pointerStartLocal);
    Vector2 offset = CalculateOffset(position - _content->anchoredPosition());
    // This puts the content back at the edge. Elastic then lets part of the overshoot through: 100
    // past the left edge of a view 200 wide gives an offset of -100, and subtracting RubberDelta's
    // -43 leaves the content about 43 past it.
    position += offset;
    if (_movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, _viewBounds.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, _viewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button == PointerButton::Left) _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || !_content) return;
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    delta.y *= -1;  // the wheel turned away from the player shows what is above
    if (_vertical && !_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        // With a single axis enabled, the stronger wheel component drives it. In a horizontal view
        // a wheel step of (0, 1) becomes -1 on x, which at sensitivity 30 moves the content 30 to
        // the left.
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = _content->anchoredPosition() + delta * _scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back, three times as slowly in
    // a frame where `_scrolling` is set.
    if (_movementType == MovementType::Clamped)
        position += CalculateOffset(position - _content->anchoredPosition());
    _scrolling = true;
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.get();
    if (!content) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!_dragging && dt > 0 && (offset != Vector2{} || _velocity != Vector2{})) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Each axis picks its own motion: the spring while it is past an edge, otherwise the
            // glide, otherwise a stop.
            if (_movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                float speed = Axis(_velocity, axis);
                float smooth = _scrolling ? _elasticity * 3 : _elasticity;
                Axis(position, axis) = SmoothDamp(
                    Axis(position, axis), Axis(position, axis) + Axis(offset, axis), speed, smooth, dt);
                if (std::fabs(speed) < 1) speed = 0;
                Axis(_velocity, axis) = speed;
            } else if (_inertia) {
                // Raising the rate to `dt` makes the slowing independent of frame rate: at 0.135 a
                // speed of 1000 is down to 135 after one second, however many frames that took.
                Axis(_velocity, axis) *= std::pow(_decelerationRate, dt);
                // The decay alone would only creep towards zero, so speeds below 1 unit per second
                // end the glide.
                if (std::fabs(Axis(_velocity, axis)) < 1) Axis(_velocity, axis) = 0;
                Axis(position, axis) += Axis(_velocity, axis) * dt;
            } else {
                Axis(_velocity, axis) = 0;
            }
        }
        if (_movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && dt > 0) {
        // `_prevPosition` still holds last frame's value here, so this must run before the block
        // below replaces it.
        Vector2 moved = (content->anchoredPosition() - _prevPosition) / dt;
        // Blending, by about a sixth per frame at 60 frames per second, keeps one jerky frame from
        // deciding the speed at release.
        _velocity = Vector2::Lerp(_velocity, moved, dt * 10);
    }
    if (!_hasPrev || _viewBounds != _prevViewBounds || _contentBounds != _prevContentBounds ||
        content->anchoredPosition() != _prevPosition) {
        // The first run only records a starting point and sends no event.
        bool first = !_hasPrev;
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        _prevPosition = content->anchoredPosition();
        _hasPrev = true;
        // The previous values are stored before listeners run, so content moved by a listener is
        // noticed as a change next frame.
        if (!first) _onValueChanged.Invoke(normalizedPosition());
    }
    _scrolling = false;
}

void ScrollRect::OnDisable() {
    // Cleared so that enabling the view again does not resume an old drag or glide.
    _dragging = false;
    _scrolling = false;
    _velocity = {};
}

float ScrollRect::NormalizedPosition(int axis) {
    UpdateBounds();
    float contentSize = axis == 0 ? _contentBounds.width : _contentBounds.height;
    float viewSize = axis == 0 ? _viewBounds.width : _viewBounds.height;
    float contentMin = axis == 0 ? _contentBounds.xMin() : _contentBounds.yMin();
    float viewMin = axis == 0 ? _viewBounds.xMin() : _viewBounds.yMin();
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (contentSize <= viewSize || std::fabs(contentSize - viewSize) < 1e-4f)
        return viewMin > contentMin ? 1.0f : 0.0f;
    // For a view starting at 0 and 200 high, content 500 high starting at -300 gives 300 / 300 =
    // 1, the top end.
    return (viewMin - contentMin) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = _content.get();
    if (!content) return;
    UpdateBounds();
    float contentSize = axis == 0 ? _contentBounds.width : _contentBounds.height;
    float viewSize = axis == 0 ? _viewBounds.width : _viewBounds.height;
    float contentMin = axis == 0 ? _contentBounds.xMin() : _contentBounds.yMin();
    float viewMin = axis == 0 ? _viewBounds.xMin() : _viewBounds.yMin();
    float hidden = contentSize - viewSize;
    // The inverse of NormalizedPosition: with 300 hidden, 0.25 puts the content's start 75 before
    // the view's. The value is not clamped, so one outside 0 to 1 leaves a gap, which LateUpdate
    // closes unless movement is Unrestricted.
    float wantedMin = viewMin - value * hidden;
    Vector2 position = content->anchoredPosition();
    float moved = wantedMin - contentMin;
    if (std::fabs(moved) > 0.01f) {
        Axis(position, axis) += moved;
        // Written directly rather than through SetContentAnchoredPosition, so code can also set an
        // axis that the player cannot scroll.
        content->set_anchoredPosition(position);
        Axis(_velocity, axis) = 0;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() {
    return {NormalizedPosition(0), NormalizedPosition(1)};
}
void ScrollRect::set_normalizedPosition(Vector2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() {
    return NormalizedPosition(0);
}
void ScrollRect::set_horizontalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 0);
}
float ScrollRect::verticalNormalizedPosition() {
    return NormalizedPosition(1);
}
void ScrollRect::set_verticalNormalizedPosition(float value) {
    SetNormalizedPosition(value, 1);
}

void ScrollRect::Reflect(Reflector& r) {
    r("_content", _content)("_viewport", _viewport)("_horizontal", _horizontal)("_vertical", _vertical);
    r("_movementType", _movementType)("_elasticity", _elasticity)("_inertia", _inertia);
    r("_decelerationRate", _decelerationRate)("_scrollSensitivity", _scrollSensitivity)("_onValueChanged",
                                                                                        _onValueChanged);
}

}  // namespace engine
