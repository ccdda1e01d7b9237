#pragma once
// Engine-private: triangles straight into a 32-bit surface (the screen picture), textured from
// an ARGB8888 image with nearest sampling, tinted by vertex colours and blended. SDL's own
// software triangles cost some 45 ns a pixel; these a few. Pixel centres decide coverage and
// shared edges are drawn once (top-left rule), so a quad's two halves never blend twice.

#include <cstdint>
#include <vector>

#include "engine/render/DrawContext.h"

struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Rect;
struct SDL_FPoint;
struct SDL_Color;

namespace engine::detail {

/// `indices` in threes into `vertices` (SDL coordinates: pixels from the top-left).
void RasterTriangles(SDL_Surface& target, const SDL_Rect& clip, const SDL_Vertex* vertices,
                     const int* indices, int indexCount, const SDL_Surface* texture, BlendMode blend);

/// The fan around `points[0]` over the closed rim `points[1..count - 1]` in one colour, with the
/// pixels and colours the triangles (0, i, i + 1) would give, walked as one outline: each row's
/// ends found with the same edge tests, the pixels between filled. False, with nothing drawn,
/// when the rim is not a convex outline wound once about the centre; the caller then draws the
/// triangles.
bool RasterConvexFan(SDL_Surface& target, const SDL_Rect& clip, const SDL_FPoint* points, int count,
                     SDL_Color color, BlendMode blend);

/// What the texels of a row of an image region hold.
enum class TexelRow : unsigned char { Opaque, OpaqueOrClear, SeeThrough };
/// Each row of `source` (inside the ARGB8888 `texture`) classified into `out`.
void ClassifyTexelRows(const SDL_Surface& texture, const SDL_Rect& source, std::vector<TexelRow>& out);

/// The pixels SDL's software renderer gives for an unturned, unmirrored, untinted, blended copy
/// of `source` (texels of an ARGB8888 image, its rows classified in `rows`) faded to `alpha`,
/// stretched or not, over `place` (SDL coordinates) within `clip`, on an RGB888 picture. False,
/// with nothing drawn, where its sampling could differ from SDL's (a stretched place inside the
/// picture that the clip cuts); the caller then asks SDL.
bool CopyLikeSdl(SDL_Surface& target, const SDL_Rect& clip, const SDL_Surface& texture,
                 const SDL_Rect& source, const TexelRow* rows, const SDL_Rect& place,
                 std::uint8_t alpha = 255);

/// SDL's software renderer's blended fill of `rect` (SDL coordinates) within `clip` on an RGB888
/// picture, pixel for pixel.
void FillLikeSdl(SDL_Surface& target, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color);

/// SDL's unblended fill of `rect` within `clip`, with plain stores: SDL's own streams past the
/// cache, so the next drawing over the same pixels reads them back from memory.
void FillOpaque(SDL_Surface& target, const SDL_Rect& clip, const SDL_Rect& rect, SDL_Color color);

/// Test hook: while set, fans are drawn as their triangles and textured pixels by the plain
/// per-pixel sums (the reference picture the fast ways must give).
void SetReferenceDrawing(bool on);
bool ReferenceDrawing();

}  // namespace engine::detail
