/*
 * Places a sprite or vector shape by its object's transform and hands pixel-space geometry to the
 * DrawContext. Draw settles the tint and skips invisible colours, then DrawSprite maps three
 * corners of the image, while DrawShape turns local points into pixels through ShapeAxes. Polygon
 * triangles and circle points are kept between draws. TryGetBounds caches its box until the
 * transform's change count moves or _boundsKnown is cleared, so a new field that affects LocalBox
 * must clear it too.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TiledQuad.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

constexpr int kMaxSegments = 96;
constexpr int kMaxCornerSteps = 16;

// Unit circle points of a circle of `segments` and of a rounded rectangle's four quarter turns
// of `steps` each (steps + 1 points a corner), made once for each count with the same
// arithmetic as computing them afresh.
const std::vector<Vector2>& CirclePoints(int segments) {
    static std::array<std::vector<Vector2>, kMaxSegments + 1> tables;
    std::vector<Vector2>& table = tables[static_cast<size_t>(segments)];
    if (table.empty())
        for (int i = 0; i < segments; ++i) {
            float a = 2 * kPi * i / segments;
            table.push_back({std::cos(a), std::sin(a)});
        }
    return table;
}

const std::vector<Vector2>& CornerPoints(int steps) {
    static std::array<std::vector<Vector2>, kMaxCornerSteps + 1> tables;
    std::vector<Vector2>& table = tables[static_cast<size_t>(steps)];
    if (table.empty())
        for (int corner = 0; corner < 4; ++corner)
            for (int s = 0; s <= steps; ++s) {
                // With 2 steps the first corner gets 0, 45 and 90 degrees and the next starts
                // again at 90. The repeated angle is needed because the two points sit around
                // different corner centres. steps must be at least 1, or this divides by zero.
                float a = kPi / 2 * (corner + static_cast<float>(s) / steps);
                table.push_back({std::cos(a), std::sin(a)});
            }
    return table;
}

// Twice the signed area of triangle o, a, b: positive when it turns counter-clockwise with y up,
// zero when the points lie on a line. (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so an ear is not cut
// across a vertex that touches it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

/// Ear clipping of a simple polygon; a fan when it finds no ear (degenerate input).
void EarClip(const std::vector<Vector2>& points, std::vector<int>& triangles) {
    triangles.clear();
    int n = static_cast<int>(points.size());
    if (n < 3) return;
    float area = 0;
    // Summing the triangles from the origin gives twice the polygon's signed area; a negative sum
    // means clockwise points, and the ring is then listed backwards, so the convexity test below
    // works for either winding.
    for (int i = 0; i < n; ++i) area += Cross({}, points[i], points[(i + 1) % n]);
    std::vector<int> ring(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ring[i] = area >= 0 ? i : n - 1 - i;  // counter-clockwise
    int guard = 0;
    // Each pass cuts one vertex or leaves the loop. Together with the fallback below, n points
    // yield n - 2 triangles, 3 for a pentagon.
    while (ring.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        int m = static_cast<int>(ring.size());
        for (int i = 0; i < m; ++i) {
            int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
            Vector2 a = points[ia], b = points[ib], c = points[ic];
            // A reflex or straight corner cannot be an ear.
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (int k : ring)
                if (k != ia && k != ib && k != ic && InTriangle(points[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            triangles.insert(triangles.end(), {ia, ib, ic});
            ring.erase(ring.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    if (ring.size() == 3) {
        triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    } else if (ring.size() > 3) {
        for (size_t i = 1; i + 1 < ring.size(); ++i)
            triangles.insert(triangles.end(), {ring[0], ring[i], ring[i + 1]});
    }
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

MV_REGISTER_COMPONENT(SpriteRenderer);

// _triangles holds indices into _points, so the old ones must not be drawn with a new list: after
// a shorter one they could point past the vertices.
void SpriteRenderer::set_points(std::vector<Vector2> points) {
    _points = std::move(points);
    _trianglesDirty = true;
    _boundsKnown = false;
}

// Returns false when there is nothing to draw: no sprite or texture, or fewer than three points. A
// negative _size leaves min above max, which TryGetBounds tolerates by taking the extremes of the
// corners.
bool SpriteRenderer::LocalBox(Vector2& min, Vector2& max) const {
    if (_shape == SpriteShape::Sprite) {
        if (!_sprite || !_sprite->texture()) return false;
        Vector2 size = _sprite->worldSize();
        min = {-_sprite->pivot().x * size.x, -_sprite->pivot().y * size.y};
        max = min + size;
    } else if (_shape == SpriteShape::Polygon) {
        if (_points.size() < 3) return false;
        min = max = _points[0];
        for (Vector2 p : _points) {
            min = {std::min(min.x, p.x), std::min(min.y, p.y)};
            max = {std::max(max.x, p.x), std::max(max.y, p.y)};
        }
    } else {
        min = _size * -0.5f;
        max = _size * 0.5f;
    }
    // Mirroring swaps and negates the ends: -1..3 becomes -3..1.
    if (_flipX) {
        std::swap(min.x, max.x);
        min.x = -min.x;
        max.x = -max.x;
    }
    if (_flipY) {
        std::swap(min.y, max.y);
        min.y = -min.y;
        max.y = -max.y;
    }
    return true;
}

bool SpriteRenderer::TryGetBounds(Rect& out) const {
    // Static scenery keeps its bounds from frame to frame.
    const std::uint64_t count = transform().changeCount();
    if (_boundsKnown && count == _boundsCount) {
        if (_boundsDrawable) out = _bounds;
        return _boundsDrawable;
    }
    // Marked known before LocalBox can fail, so "nothing to draw" is cached as well.
    _boundsKnown = true;
    _boundsCount = count;
    _boundsDrawable = false;
    Vector2 min, max;
    if (!LocalBox(min, max)) return false;
    const TransformMatrix& m = transform().localToWorld();
    // All four corners are needed because rotation can make any of them the extreme: a 1 by 1 box
    // turned 45 degrees has bounds about 1.41 wide.
    Vector3 corners[4] = {m.Apply({min.x, min.y, 0}), m.Apply({max.x, min.y, 0}), m.Apply({max.x, max.y, 0}),
                          m.Apply({min.x, max.y, 0})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    out = _bounds = Rect::MinMax(x0, y0, x1, y1);
    _boundsDrawable = true;
    return true;
}

Color SpriteRenderer::DrawnColor() const {
    return Multiply(_color, ResolveTint());
}

// Maps the local origin and one unit step along each axis, then takes differences, which holds as
// long as the mapping to pixels is affine. At 32 pixels a unit, local x 0.5 lands 16 pixels from
// the origin, on the opposite side when flipped.
SpriteRenderer::PixelAxes SpriteRenderer::ShapeAxes(const DrawContext& context) const {
    const TransformMatrix& m = transform().localToWorld();
    float fx = _flipX ? -1.0f : 1.0f, fy = _flipY ? -1.0f : 1.0f;
    Vector2 origin = context.WorldToPixel(m.Apply({0, 0, 0}));
    return {origin, context.WorldToPixel(m.Apply({fx, 0, 0})) - origin,
            context.WorldToPixel(m.Apply({0, fy, 0})) - origin};
}

// Shared by DrawShape and OpaquePlace, so the area reported as covered comes from the same corners
// as the one drawn.
void SpriteRenderer::RectangleCorners(const DrawContext& context, Vector2 corners[4]) const {
    const PixelAxes toPixel = ShapeAxes(context);
    Vector2 half = _size * 0.5f;
    corners[0] = toPixel({-half.x, -half.y});
    corners[1] = toPixel({half.x, -half.y});
    corners[2] = toPixel({half.x, half.y});
    corners[3] = toPixel({-half.x, half.y});
}

bool SpriteRenderer::OpaquePlace(const DrawContext& context, RectInt& place) const {
    if (_shape != SpriteShape::Rectangle) return false;
    Color color = DrawnColor();
    if (color.a <= 0) return false;
    Vector2 corners[4];
    RectangleCorners(context, corners);
    return context.QuadOpaquePlace(corners, Color32::FromColor(color), place);
}

void SpriteRenderer::Draw(DrawContext& context) {
    Color color = DrawnColor();
    if (color.a <= 0) return;
    Color32 tint = Color32::FromColor(color);
    if (_shape == SpriteShape::Sprite)
        DrawSprite(context, tint);
    else
        DrawShape(context, tint);
}

void SpriteRenderer::DrawSprite(DrawContext& context, Color32 tint) {
    if (!_sprite || !_sprite->texture()) return;
    Texture2D& texture = *_sprite->texture();
    Vector2 size = _sprite->worldSize();
    // Puts the pivot at the local origin: a width of 0.64 with pivot 0.5 spans -0.32 to 0.32. The
    // flip factors below then mirror about that point.
    Vector2 min{-_sprite->pivot().x * size.x, -_sprite->pivot().y * size.y};
    float fx = _flipX ? -1.0f : 1.0f, fy = _flipY ? -1.0f : 1.0f;
    const TransformMatrix& m = transform().localToWorld();
    Vector2 origin = context.WorldToPixel(m.Apply({fx * min.x, fy * min.y, 0}));
    Vector2 right = context.WorldToPixel(m.Apply({fx * (min.x + size.x), fy * min.y, 0}));
    Vector2 up = context.WorldToPixel(m.Apply({fx * min.x, fy * (min.y + size.y), 0}));
    float tw = static_cast<float>(std::max(1, texture.width())),
          th = static_cast<float>(std::max(1, texture.height()));
    const RectInt& r = _sprite->rect();
    // Pixels become fractions of the texture: rect {32, 0, 32, 32} in a 128x64 image gives {0.25,
    // 0, 0.25, 0.5}.
    Rect region{r.x / tw, r.y / th, r.width / tw, r.height / th};
    Vector2 offset = ResolveTextureOffset(Material::kMainTexId);
    Vector2 scale = ResolveTextureScale(Material::kMainTexId);
    detail::DrawTiledQuad(context, texture, region, origin, right - origin, up - origin, offset, scale, tint,
                          BlendMode::Alpha);
}

void SpriteRenderer::DrawShape(DrawContext& context, Color32 fill) {
    const PixelAxes toPixel = ShapeAxes(context);
    const Vector2 ex = toPixel.ex, ey = toPixel.ey;
    std::vector<Vertex>& vertices = context.scratchVertices();
    std::vector<int>& indices = context.scratchIndices();
    vertices.clear();
    indices.clear();
    Vector2 half = _size * 0.5f;

    switch (_shape) {
        case SpriteShape::Rectangle: {
            Vector2 corners[4];
            RectangleCorners(context, corners);
            context.DrawQuad(corners, fill);
            return;
        }
        case SpriteShape::Circle: {
            float radiusPixels =
                std::max(ex.magnitude() * std::fabs(half.x), ey.magnitude() * std::fabs(half.y));
            // Three segments per four pixels of radius: 40 pixels give 30, up to 16 the floor of
            // 12 holds, and from 128 the cap of 96.
            int segments = std::clamp(static_cast<int>(std::ceil(radiusPixels * 0.75f)), 12, kMaxSegments);
            const std::vector<Vector2>& rim = CirclePoints(segments);
            vertices.resize(1 + static_cast<size_t>(segments));
            vertices[0] = {toPixel({0, 0}), fill, {}};
            for (int i = 0; i < segments; ++i)
                vertices[1 + i] = {toPixel({rim[i].x * half.x, rim[i].y * half.y}), fill, {}};
            context.DrawFan(vertices.data(), static_cast<int>(vertices.size()));
            return;
        }
        case SpriteShape::RoundedRectangle: {
            // Limited to half the shorter side so that corners cannot overlap; at a size of 2 by 1
            // the most is 0.5, which makes a pill.
            float radius = std::clamp(_cornerRadius, 0.0f, std::min(std::fabs(half.x), std::fabs(half.y)));
            float radiusPixels = radius * std::max(ex.magnitude(), ey.magnitude());
            // One step per 3 pixels of radius: 10 pixels give 4, and 48 or more give 16. The floor
            // of 1 keeps a zero radius from dividing by zero in CornerPoints.
            int steps = std::clamp(static_cast<int>(std::ceil(radiusPixels / 3)), 1, kMaxCornerSteps);
            // Same order as the quarter turns in CornerPoints, which start at +x, +y; another
            // order would make the outline cross itself.
            const Vector2 centres[4] = {{half.x - radius, half.y - radius},
                                        {-half.x + radius, half.y - radius},
                                        {-half.x + radius, -half.y + radius},
                                        {half.x - radius, -half.y + radius}};
            const std::vector<Vector2>& turn = CornerPoints(steps);
            vertices.push_back({toPixel({0, 0}), fill, {}});
            for (int corner = 0, k = 0; corner < 4; ++corner)
                for (int s = 0; s <= steps; ++s, ++k)
                    vertices.push_back({toPixel(centres[corner] + turn[k] * radius), fill, {}});
            context.DrawFan(vertices.data(), static_cast<int>(vertices.size()));
            return;
        }
        case SpriteShape::Polygon: {
            if (_points.size() < 3) return;
            // The triangles are indices, so they survive movement and colour changes and are
            // redone only after the points may have changed.
            if (_trianglesDirty) {
                EarClip(_points, _triangles);
                _trianglesDirty = false;
            }
            for (Vector2 p : _points) vertices.push_back({toPixel(p), fill, {}});
            indices.assign(_triangles.begin(), _triangles.end());
            break;
        }
        case SpriteShape::Sprite:
            return;
    }
    context.DrawTriangles(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indices.size()));
}

void SpriteRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r("_sprite", _sprite)("_shape", _shape)("_size", _size)("_cornerRadius", _cornerRadius)("_points",
                                                                                            _points);
    r("_color", _color)("_flipX", _flipX)("_flipY", _flipY);
    // Reading fills the fields directly, past the setters that otherwise drop these caches.
    if (r.reading()) {
        _trianglesDirty = true;
        _boundsKnown = false;
    }
}

}  // namespace engine
