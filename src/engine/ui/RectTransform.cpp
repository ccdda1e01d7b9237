/*
 * Works out an element's rectangle from its parent's, recursively, and builds the matrices that
 * carry points between element, canvas and screen space. Sizes are computed from anchors,
 * `_sizeDelta` and pivot at each call, so a change to an ancestor shows at once. ApplyPlacement is
 * the step that writes to the Transform, and it keeps what it wrote in `_placed` so that its next
 * run can tell a move made elsewhere from its own.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Matrix2D.h"

namespace engine {

MV_REGISTER_COMPONENT(RectTransform);

namespace {
float& Along(Vector2& v, RectAxis axis) {
    return axis == RectAxis::Horizontal ? v.x : v.y;
}
}  // namespace

Vector2 RectTransform::offsetMin() const {
    return {_anchoredPosition.x - _sizeDelta.x * _pivot.x, _anchoredPosition.y - _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {_anchoredPosition.x + _sizeDelta.x * (1 - _pivot.x),
            _anchoredPosition.y + _sizeDelta.y * (1 - _pivot.y)};
}

// Moves the lower-left corner while the upper-right stays. With pivot 0.5, size 100 and position 0
// the offset is -50; setting -30 gives size 80 and position 10, and offsetMax is still 50.
void RectTransform::set_offsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Vector2{offset.x * (1 - _pivot.x), offset.y * (1 - _pivot.y)};
}

void RectTransform::set_offsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Vector2{offset.x * _pivot.x, offset.y * _pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    Vector2 parent = parentRect().size();
    float span = axis == RectAxis::Horizontal ? _anchorMax.x - _anchorMin.x : _anchorMax.y - _anchorMin.y;
    // rect() adds the anchored share of the parent to `_sizeDelta`, so that share is taken off
    // here: 320 wide in a parent of 400 with anchors 0 and 1 stores -80.
    Along(_sizeDelta, axis) = size - Along(parent, axis) * span;
}

RectTransform* RectTransform::parentRectTransform() const {
    Transform* parent = transform().parent();
    return parent ? parent->sceneObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    RectTransform* parent = parentRectTransform();
    return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
    // A root canvas outside world space supplies its own rectangle, which ends the recursion
    // through parentRect(). A world-space one is sized by its own fields like other elements.
    if (auto* c = sceneObject()->GetComponent<Canvas>();
        c && c->enabled() && c->isRootCanvas() && c->renderMode() != RenderMode::WorldSpace)
        return c->rootRect();
    Vector2 parent = parentRect().size();
    Vector2 size{parent.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                 parent.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
    // The pivot is the origin: 200 by 100 with pivot (0.5, 1) spans x from -100 to 100 and y from
    // -100 to 0.
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Canvas* RectTransform::canvas() const {
    Canvas* c = sceneObject()->GetComponentInParent<Canvas>();
    return c ? c->rootCanvas() : nullptr;
}

Vector2 RectTransform::PlacementIn(const Rect& parent) const {
    // When the anchors are apart, the pivot also picks the point between them: anchors 0 and 1
    // with pivot 0.5 give the middle of the parent.
    Vector2 anchor{parent.x + parent.width * (_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x),
                   parent.y + parent.height * (_anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y)};
    return anchor + _anchoredPosition;
}

Matrix2D RectTransform::LocalPlacement(const Transform& t) {
    Vector2 position = t.localPosition();
    // The position comes from the layout fields, not the Transform, so the matrix is current even
    // before ApplyPlacement has run. Objects without a parent RectTransform keep their local
    // position.
    if (auto* rt = t.sceneObject()->GetComponent<RectTransform>())
        if (RectTransform* parent = rt->parentRectTransform()) position = rt->PlacementIn(parent->rect());
    Vector3 scale = t.localScale();
    return Matrix2D::FromPlacement(position, t.localRotation(), {scale.x, scale.y});
}

Matrix2D RectTransform::LocalToCanvas() const {
    Canvas* root = canvas();
    const Transform* stop = root ? &root->transform() : nullptr;
    Matrix2D m;
    // Each parent goes on the left, so the element's own placement applies first. The root canvas
    // itself is left out, since the result is in its space.
    for (const Transform* t = &transform(); t && t != stop; t = t->parent()) m = LocalPlacement(*t) * m;
    return m;
}

Vector2 RectTransform::LocalToCanvasPoint(Vector2 local) const {
    return LocalToCanvas().Apply(local);
}

bool RectTransform::GetScreenCorners(Vector2 out[4]) const {
    Canvas* root = canvas();
    Rect r = rect();
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    if (!root) {
        for (int i = 0; i < 4; ++i) out[i] = {};
        return false;
    }
    Matrix2D toScreen = root->CanvasToScreen() * LocalToCanvas();
    for (int i = 0; i < 4; ++i) out[i] = toScreen.Apply(corners[i]);
    return true;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    // These corners go through the Transforms, so they show a changed anchor or size only as far
    // as ApplyPlacement has written it.
    for (int i = 0; i < 4; ++i) out[i] = transform().TransformPoint(Vector3(corners[i]));
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    Canvas* root = canvas();
    if (!root) return false;
    Matrix2D inverse;
    // A zero scale on the way up has no inverse; `local` is then left as it was.
    if (!(root->CanvasToScreen() * LocalToCanvas()).TryInverse(inverse)) return false;
    local = inverse.Apply(screen);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

void RectTransform::ApplyPlacement() {
    Vector3 now = transform().localPosition();
    // A difference from the last written position is a move by other code. It must be added before
    // the write below replaces it: written at x 10 and found at 25, `_anchoredPosition.x` grows by
    // 15.
    if (_hasPlaced && (now.x != _placed.x || now.y != _placed.y))
        _anchoredPosition += Vector2{now.x - _placed.x, now.y - _placed.y};
    RectTransform* parent = parentRectTransform();
    if (!parent) return;
    Vector2 placed = PlacementIn(parent->rect());
    transform().set_localPosition({placed.x, placed.y, now.z});
    _placed = placed;
    _hasPlaced = true;
}

bool RectTransform::BindFloat(std::string_view property, FloatProperty& out) {
    auto bind = [&](Vector2 RectTransform::*field, bool y) {
        // Both closures hold `this`, so `out` must not be used after the component is gone. The
        // setter changes the field only; the Transform follows at the next ApplyPlacement.
        out = {[this, field, y] { return y ? (this->*field).y : (this->*field).x; },
               [this, field, y](float v) { (y ? (this->*field).y : (this->*field).x) = v; }};
        return true;
    };
    if (property == "position.x" || property == "anchoredPosition.x")
        return bind(&RectTransform::_anchoredPosition, false);
    if (property == "position.y" || property == "anchoredPosition.y")
        return bind(&RectTransform::_anchoredPosition, true);
    if (property == "size.x" || property == "sizeDelta.x") return bind(&RectTransform::_sizeDelta, false);
    if (property == "size.y" || property == "sizeDelta.y") return bind(&RectTransform::_sizeDelta, true);
    return false;
}

void RectTransform::Reflect(Reflector& r) {
    r("_anchorMin", _anchorMin)("_anchorMax", _anchorMax)("_pivot", _pivot);
    r("_anchoredPosition", _anchoredPosition)("_sizeDelta", _sizeDelta);
}

}  // namespace engine
