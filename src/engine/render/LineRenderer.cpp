/*
 * Draws a polyline as one or more thick strips and answers its length and bounds. Draw flattens
 * the points to world x and y, sums the distance travelled at each, cuts the line at a fraction of
 * the total and hands the kept part to detail::DrawStrip with a width and colour per point. The
 * work buffers are members filled in that order, each step reading the one before.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/DrawContext.h"
#include "engine/render/PolylineStrip.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

MV_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::set_positionCount(int count) {
    _positions.resize(static_cast<size_t>(std::max(0, count)));
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? _positions[static_cast<size_t>(index)] : Vector3{};
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount()) _positions[static_cast<size_t>(index)] = position;
}

// Measures in x and y alone, after the object's transform when the points are local. The closing
// segment of a loop counts from three points up; with two it would retrace the only segment.
float LineRenderer::length() const {
    float total = 0;
    const Transform& t = transform();
    auto at = [&](size_t i) { return _useWorldSpace ? _positions[i] : t.TransformPoint(_positions[i]); };
    for (size_t i = 1; i < _positions.size(); ++i) total += Vector2::Distance(at(i - 1), at(i));
    if (_loop && _positions.size() > 2) total += Vector2::Distance(at(_positions.size() - 1), at(0));
    return total;
}

bool LineRenderer::TryGetBounds(Rect& out) const {
    if (_positions.size() < 2) return false;
    const Transform& t = transform();
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (size_t i = 0; i < _positions.size(); ++i) {
        Vector3 p = _useWorldSpace ? _positions[i] : t.TransformPoint(_positions[i]);
        if (i == 0) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    float pad = std::max(_startWidth, _endWidth);  // a mitre reaches twice the half-width
    out = Rect::MinMax(x0 - pad, y0 - pad, x1 + pad, y1 + pad);
    return true;
}

void LineRenderer::Draw(DrawContext& context) {
    if (_positions.size() < 2) return;
    const Transform& t = transform();
    _world.clear();
    for (const Vector3& p : _positions)
        _world.push_back(_useWorldSpace ? Vector2(p) : Vector2(t.TransformPoint(p)));
    // Repeating the first point makes the closing segment an ordinary one, so it gets its own
    // distance and can be cut like the others.
    if (_loop && _world.size() > 2) _world.push_back(_world.front());
    // Distance along the line at each point, kept in _cumulative.
    _cumulative.clear();
    float total = 0;
    for (size_t i = 0; i < _world.size(); ++i) {
        if (i > 0) total += Vector2::Distance(_world[i - 1], _world[i]);
        _cumulative.push_back(total);
    }
    // Points that all coincide have no direction to draw along, and total is a divisor below.
    if (total <= 0) return;
    Color tint = ResolveTint();

    // One pass per threshold band; without bands, one pass up to "_Threshold" (or the whole line).
    auto pass = [&](float fraction, Color bandColor) {
        fraction = std::clamp(fraction, 0.0f, 1.0f);
        if (fraction <= 0) return;
        float cut = total * fraction;
        _clipped.clear();
        _clippedDistance.clear();
        // Keeps the points up to the cut and ends on an interpolated one. With distances 0, 4, 10
        // and a fraction of 0.5, cut is 5: the first two points stay and the last lies at u = 1/6
        // of the second segment. The first distance is 0 and cut is positive, so i - 1 is never
        // reached from i = 0.
        for (size_t i = 0; i < _world.size(); ++i) {
            if (_cumulative[i] <= cut) {
                _clipped.push_back(_world[i]);
                _clippedDistance.push_back(_cumulative[i]);
                continue;
            }
            float segment = _cumulative[i] - _cumulative[i - 1];
            float u = segment > 0 ? (cut - _cumulative[i - 1]) / segment : 0;
            _clipped.push_back(_world[i - 1] + (_world[i] - _world[i - 1]) * u);
            _clippedDistance.push_back(cut);
            break;
        }
        Color base = Multiply(tint, bandColor);
        detail::DrawStrip(
            context, _clipped.data(), static_cast<int>(_clipped.size()),
            [&](int i, float& half, Color32& color) {
                // Divides by the whole length, not by cut, so a place on the line keeps its width
                // and colour while the threshold moves.
                float along = _clippedDistance[static_cast<size_t>(i)] / total;
                half = Mathf::Lerp(_startWidth, _endWidth, along) * 0.5f;
                color = Color32::FromColor(Multiply(base, Color::Lerp(_startColor, _endColor, along)));
            });
    };
    const auto* bands = sharedMaterial() ? &sharedMaterial()->thresholdBands() : nullptr;
    if (bands && !bands->empty()) {
        // Later bands are drawn over earlier ones, so a shorter band has to come after a longer
        // one to be seen. A band at 0 or less draws nothing.
        for (const ThresholdBand& band : *bands) {
            float value = 0;
            TryResolveFloat(band.propertyId, value);
            pass(value, band.color);
        }
        return;
    }
    float threshold = 1;
    TryResolveFloat(Material::kThresholdId, threshold);
    pass(threshold, Color::white());
}

void LineRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r("_positions", _positions)("_useWorldSpace", _useWorldSpace)("_loop", _loop);
    r("_startWidth", _startWidth)("_endWidth", _endWidth)("_startColor", _startColor)("_endColor", _endColor);
}

}  // namespace engine
