/*
 * Draws a repeated texture region by cutting the parallelogram at tile borders, so that no quad
 * samples past the region. Each axis is split into spans on its own. Each x span paired with each
 * y span then gives one quad, row by row from the bottom edge. Nothing is kept between calls.
 */
#include "engine/render/TiledQuad.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

constexpr int kMaxTiles = 64;

struct Span {
    float from, to;          // fraction of the edge, 0..1
    float fracFrom, fracTo;  // position inside the tile, 0..1
};

/// Splits [start, start + length] at whole numbers.
int Split(float start, float length, Span* out) {
    // Keeps the divisions by length below finite when the scale is zero.
    length = std::max(length, 1e-4f);
    float end = start + length;
    int count = 0;
    float a = start;
    while (a < end - 1e-6f && count < kMaxTiles) {
        // The nudge makes a start just under a whole number count as that number, avoiding a
        // sliver tile. Start 0.25 with length 2 gives edge parts 0..0.375, 0.375..0.875 and
        // 0.875..1, with tile parts 0.25..1, 0..1 and 0..0.25.
        float whole = std::floor(a + 1e-6f);
        float b = std::min(end, whole + 1);
        // The last slot takes all that remains, so the edge is still covered when the tiles run
        // out.
        if (count == kMaxTiles - 1) b = end;
        out[count++] = {(a - start) / length, (b - start) / length, std::max(0.0f, a - whole),
                        std::min(1.0f, b - whole)};
        a = b;
    }
    return count;
}

}  // namespace

void DrawTiledQuad(DrawContext& context, Texture& texture, const Rect& region, Vector2 origin, Vector2 axisX,
                   Vector2 axisY, Vector2 offset, Vector2 scale, Color32 tint, BlendMode blend) {
    Span xs[kMaxTiles], ys[kMaxTiles];
    int nx = 1, ny = 1;
    if (offset == Vector2{} && scale == Vector2{1, 1}) {
        xs[0] = {0, 1, 0, 1};
        ys[0] = {0, 1, 0, 1};
    } else {
        nx = Split(offset.x, std::fabs(scale.x), xs);
        ny = Split(offset.y, std::fabs(scale.y), ys);
    }
    for (int j = 0; j < ny; ++j) {
        // Image rows run down from the region's top; tile fractions run up from its bottom.
        float vBottom = region.y + region.height * (1 - ys[j].fracFrom);
        // With region.y 0.5 and height 0.5, fractions 0 to 0.25 give vBottom 1 and vTop 0.875.
        float vTop = region.y + region.height * (1 - ys[j].fracTo);
        for (int i = 0; i < nx; ++i) {
            float uLeft = region.x + region.width * xs[i].fracFrom;
            float uRight = region.x + region.width * xs[i].fracTo;
            auto at = [&](float s, float t) { return origin + axisX * s + axisY * t; };
            Vector2 corners[4] = {at(xs[i].from, ys[j].from), at(xs[i].to, ys[j].from),
                                  at(xs[i].to, ys[j].to), at(xs[i].from, ys[j].to)};
            // Must keep the corner order above: bottom-left, bottom-right, top-right, top-left.
            Vector2 uv[4] = {{uLeft, vBottom}, {uRight, vBottom}, {uRight, vTop}, {uLeft, vTop}};
            context.DrawQuad(corners, tint, &texture, uv, blend);
        }
    }
}

}  // namespace engine::detail
