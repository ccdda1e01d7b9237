#pragma once
// Engine-private: triangles straight into a 32-bit surface (the screen picture), textured from
// an ARGB8888 image with nearest sampling, tinted by vertex colours and blended. SDL's own
// software triangles cost some 45 ns a pixel; these a few. Pixel centres decide coverage and
// shared edges are drawn once (top-left rule), so a quad's two halves never blend twice.

#include "engine/render/DrawContext.h"

struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Rect;

namespace engine::detail {

/// `indices` in threes into `vertices` (SDL coordinates: pixels from the top-left).
void RasterTriangles(SDL_Surface& target, const SDL_Rect& clip, const SDL_Vertex* vertices,
                     const int* indices, int indexCount, const SDL_Surface* texture, BlendMode blend);

}  // namespace engine::detail
