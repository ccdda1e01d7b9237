#pragma once
// Engine-private: a ribbon along a polyline for lines and trails, mitred at the corners (the
// mitre capped at twice the half-width), into the context's scratch buffers and drawn.

#include <algorithm>
#include <cmath>

#include "engine/render/DrawContext.h"

namespace engine::detail {

/// `style(i, halfWidth, color)` gives point i's half-width (world units) and colour.
template <class Style>
void DrawStrip(DrawContext& context, const Vector2* points, int count, Style style) {
    if (count < 2) return;
    std::vector<Vertex>& vertices = context.scratchVertices();
    std::vector<int>& indices = context.scratchIndices();
    vertices.clear();
    indices.clear();
    auto normalOf = [](Vector2 d) { return Vector2{-d.y, d.x}; };
    for (int i = 0; i < count; ++i) {
        Vector2 in = i > 0 ? (points[i] - points[i - 1]).normalized() : Vector2{};
        Vector2 out = i + 1 < count ? (points[i + 1] - points[i]).normalized() : Vector2{};
        if (in == Vector2{}) in = out;
        if (out == Vector2{}) out = in;
        Vector2 n = normalOf(in) + normalOf(out);
        float length = n.magnitude();
        float half = 0;
        Color32 color;
        style(i, half, color);
        Vector2 offset;
        if (length > 1e-4f) {
            n = n / length;
            float cosine = Vector2::Dot(n, normalOf(out));
            float mitre = cosine > 0.5f ? half / cosine : half * 2;
            offset = n * mitre;
        } else {
            offset = normalOf(out) * half;  // doubles back: square off
        }
        vertices.push_back({context.WorldToPixel(points[i] + offset), color, {}});
        vertices.push_back({context.WorldToPixel(points[i] - offset), color, {}});
        if (i > 0) {
            int a = 2 * (i - 1);
            indices.insert(indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    context.DrawTriangles(vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                          static_cast<int>(indices.size()));
}

}  // namespace engine::detail
