/*
 * Keeps a time-ordered list of past positions and draws it as a ribbon ending at the object.
 * BeforeRender drops expired points and may add one; Draw then turns the list into parallel arrays
 * of positions and ages, from which width and colour are interpolated. Both read the same game
 * clock, so the ribbon stands still while that clock does.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/DrawContext.h"
#include "engine/render/PolylineStrip.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

// Alpha is multiplied too, so a half transparent tint halves the ribbon's own fade values.
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

MV_REGISTER_COMPONENT(TrailRenderer);

// Index 0 is the oldest point. An index out of range gives the zero vector.
Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? _points[static_cast<size_t>(index)].position : Vector3{};
}

// Old points would otherwise be joined to wherever the object is now.
void TrailRenderer::OnEnable() {
    _points.clear();
}

void TrailRenderer::BeforeRender() {
    float now = Time::time();
    // Points are appended in time order, so everything before the first one still young enough has
    // expired.
    auto expired =
        std::find_if(_points.begin(), _points.end(), [&](const Point& p) { return now - p.time <= _time; });
    _points.erase(_points.begin(), expired);
    // Comes after the expiry step so that a trail that stopped emitting still shrinks.
    if (!_emitting) return;
    Vector3 here = transform().position();
    if (_points.empty() || Vector3::Distance(_points.back().position, here) >= _minVertexDistance)
        _points.push_back({here, now});
}

bool TrailRenderer::TryGetBounds(Rect& out) const {
    if (_points.empty()) return false;
    float x0 = _points[0].position.x, x1 = x0, y0 = _points[0].position.y, y1 = y0;
    for (const Point& p : _points) {
        x0 = std::min(x0, p.position.x);
        x1 = std::max(x1, p.position.x);
        y0 = std::min(y0, p.position.y);
        y1 = std::max(y1, p.position.y);
    }
    // Draw may extend the ribbon to the live position, which need not be recorded yet.
    Vector3 here = transform().position();
    x0 = std::min(x0, here.x);
    x1 = std::max(x1, here.x);
    y0 = std::min(y0, here.y);
    y1 = std::max(y1, here.y);
    // The ribbon reaches half its width to each side, so padding by the full larger width leaves a
    // margin.
    float pad = std::max(_startWidth, _endWidth);
    out = Rect::MinMax(x0 - pad, y0 - pad, x1 + pad, y1 + pad);
    return true;
}

void TrailRenderer::Draw(DrawContext& context) {
    // The age below divides by _time.
    if (_points.empty() || _time <= 0) return;
    float now = Time::time();
    _strip.clear();
    _ages.clear();
    for (const Point& p : _points) {
        _strip.push_back(p.position);
        _ages.push_back(std::clamp((now - p.time) / _time, 0.0f, 1.0f));
    }
    Vector3 here = transform().position();
    // Joins the ribbon to the object between recorded points. A point on top of the last one is
    // left out because it would add a segment without a direction.
    if (_emitting && Vector2::Distance(_strip.back(), here) > 1e-5f) {
        _strip.push_back(here);
        _ages.push_back(0);
    }
    Color tint = ResolveTint();
    detail::DrawStrip(
        context, _strip.data(), static_cast<int>(_strip.size()), [&](int i, float& half, Color32& color) {
            float age = _ages[static_cast<size_t>(i)];  // 0 at the object, 1 at the oldest
            // With widths 0.2 and 0, age 0.25 gives width 0.15 and half 0.075.
            half = Mathf::Lerp(_startWidth, _endWidth, age) * 0.5f;
            color = Color32::FromColor(Multiply(tint, Color::Lerp(_startColor, _endColor, age)));
        });
}

// Only settings are passed on; the recorded points are runtime state.
void TrailRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r("_time", _time)("_minVertexDistance", _minVertexDistance)("_startWidth", _startWidth)("_endWidth",
                                                                                            _endWidth);
    r("_startColor", _startColor)("_endColor", _endColor)("_emitting", _emitting);
}

}  // namespace engine
