#pragma once
// Engine-private: a textured parallelogram whose image is shifted and repeated (texture
// offset and scale, wrapping), drawn as one quad per tile.

#include "engine/render/DrawContext.h"

namespace engine::detail {

/// `region` is the texture area in uv (x, y from the top, width, height); the parallelogram
/// has its bottom-left at `origin` and edges `axisX`, `axisY` (target pixels). `offset` and
/// `scale` are in region widths and heights, measured from the region's bottom-left.
void DrawTiledQuad(DrawContext& context, Texture& texture, const Rect& region, Vector2 origin, Vector2 axisX,
                   Vector2 axisY, Vector2 offset, Vector2 scale, Color32 tint, BlendMode blend);

}  // namespace engine::detail
