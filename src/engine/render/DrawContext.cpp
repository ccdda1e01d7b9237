/*
 * Turns the engine's draw requests, in target pixels with y pointing up, into pixels on an SDL
 * target whose y points down. Begin sets the target, camera mapping and clip stack. The drawing
 * methods then either gather triangles in one batch per texture and blend mode, or take a faster
 * path for upright rectangles and one-coloured fans, and End draws what is left. Output goes
 * through two channels, SDL's queued renderer commands and direct writes to the surface, so draw
 * order rests on two steps: Flush empties the batch before anything bypasses it, and SettleSdl
 * runs SDL's queue before a direct write.
 */
#include "engine/render/DrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Rasterizer.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

const Logger log{"render"};

// Alpha leaves the switch by break so that the final return serves both it and a value outside the
// listed ones.
SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MOD;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

}  // namespace

// Clearing a vector keeps its capacity, so these reservations, and any later growth, serve every
// following batch without new allocations.
DrawContext::DrawContext() {
    _batchVertices.reserve(4096);
    _batchIndices.reserve(8192);
    _scratchVertices.reserve(1024);
    _scratchIndices.reserve(2048);
    _clips.reserve(16);
}

DrawContext::~DrawContext() = default;

// Starts a pass. Triangles still waiting from a pass that was not ended are dropped, not drawn.
// The camera may be null, but if given its orthographic size must not be zero, since the scale
// divides by it. `direct` may be null too, and then everything goes through SDL.
void DrawContext::Begin(SDL_Renderer* renderer, SDL_Surface* direct, int targetWidth, int targetHeight,
                        const Rect& viewport, Camera* camera) {
    _renderer = renderer;
    _direct = direct;
    _sdlPending = false;
    _targetWidth = targetWidth;
    _targetHeight = targetHeight;
    _viewport = viewport;
    _camera = camera;
    if (camera) {
        Vector3 eye = camera->transform().position();
        // The world turns opposite to the camera, hence the minus sign.
        float turn = -camera->transform().rotation() * kDeg2Rad;
        _eye = {eye.x, eye.y};
        _cos = std::cos(turn);
        _sin = std::sin(turn);
        // The orthographic size is half the visible height in world units: a size of 5 in a
        // 720-pixel-high viewport gives 720 / 10 = 72 pixels per unit.
        _pixelsPerUnit = viewport.height / (2 * camera->orthographicSize());
        _origin = viewport.center();
        _worldView = camera->worldViewRect();
    } else {
        // Without a camera the mapping is the identity, so WorldToPixel hands x and y back
        // unchanged and world units are pixels.
        _eye = {};
        _cos = 1;
        _sin = 0;
        _pixelsPerUnit = 1;
        _origin = {};
        _worldView = viewport;
    }
    _clips.clear();
    // The viewport is the bottom entry of the clip stack. PopClipRect refuses to remove it, and
    // pushed clips are cut to it.
    _clips.push_back(viewport);
    _batchTexture = nullptr;
    _batchVertices.clear();
    _batchIndices.clear();
    ApplyClip();
}

// The flush has to come first, as it still needs the direct surface and the current clip. The clip
// is renderer state and would otherwise cut whatever is drawn next with the same renderer.
void DrawContext::End() {
    Flush();
    if (_renderer) SDL_RenderSetClipRect(_renderer, nullptr);
    _camera = nullptr;
    _direct = nullptr;
}

// Moves the point relative to the eye, turns it, scales it and shifts it to the viewport's centre;
// the result still has y up. With the eye at (2, 1), 72 pixels per unit and a centre of (640,
// 360), the point (4, 1) lands on (784, 360); with the camera turned by 90 degrees it lands on
// (640, 216).
Vector2 DrawContext::WorldToPixel(Vector3 world) const {
    float dx = world.x - _eye.x, dy = world.y - _eye.y;
    return {_origin.x + (dx * _cos - dy * _sin) * _pixelsPerUnit,
            _origin.y + (dx * _sin + dy * _cos) * _pixelsPerUnit};
}

// Draws the waiting batch and leaves it empty; with nothing waiting it does no drawing. The batch
// must be flushed before the clip changes, because its triangles are cut by the clip in force now
// and not by the one they were added under.
void DrawContext::Flush() {
    if (!_batchIndices.empty() && _renderer) {
        const SDL_Surface* pixels = _batchTexture ? _batchTexture->PixelSurface() : nullptr;
        // The rasterizer needs a surface to write to and, for a textured batch, the texture's
        // pixels in memory. If either is lacking, the batch goes to SDL as geometry.
        if (_direct && (!_batchTexture || pixels)) {
            SettleSdl();
            SDL_Rect clip{_clipX, _clipY, _clipW, _clipH};
            detail::RasterTriangles(*_direct, clip, _batchVertices.data(), _batchIndices.data(),
                                    static_cast<int>(_batchIndices.size()), pixels, _batchBlend);
        } else {
            SDL_Texture* device = _batchTexture ? _batchTexture->DeviceTexture() : nullptr;
            SDL_BlendMode mode = ToSdl(_batchBlend);
            // SDL takes the blend mode of textured geometry from the texture and that of
            // untextured geometry from the renderer, so both are set.
            if (device) SDL_SetTextureBlendMode(device, mode);
            SDL_SetRenderDrawBlendMode(_renderer, mode);
            if (device || !_batchTexture)
                SDL_RenderGeometry(_renderer, device, _batchVertices.data(),
                                   static_cast<int>(_batchVertices.size()), _batchIndices.data(),
                                   static_cast<int>(_batchIndices.size()));
            _sdlPending = true;
        }
        ++_drawCalls;
    }
    _batchVertices.clear();
    _batchIndices.clear();
    _batchTexture = nullptr;
}

// True while triangles using this texture still wait in the batch. They read its pixels at the
// flush, so a change made before then would show in them. Copies already handed to SDL's queue are
// not counted.
bool DrawContext::Uses(const Texture* texture) const {
    return texture && !_batchIndices.empty() && _batchTexture == texture;
}

// Copies the triangles into the batch, so the caller's arrays are free again on return. Positions
// are target pixels with y up and are flipped here. A bad index rejects the whole call, and
// indices left over after the last full triangle are ignored.
void DrawContext::DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                                Texture* texture, BlendMode blend) {
    if (!_renderer || vertexCount <= 0 || indexCount < 3 || _clipEmpty) return;
    // One branch-free pass over the indices; the one at fault is looked for only when there is one.
    bool outside = false;
    // As unsigned, a negative index becomes a huge number, so one comparison catches both ends of
    // the range.
    for (int i = 0; i < indexCount; ++i)
        outside |= static_cast<unsigned>(indices[i]) >= static_cast<unsigned>(vertexCount);
    if (outside) {
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] < 0 || indices[i] >= vertexCount) {
                log.Warning("DrawTriangles: index {} is outside {} vertices; nothing drawn", indices[i],
                            vertexCount);
                break;
            }
        return;
    }
    // A texture that neither path could read is turned away before it can break up the current
    // batch.
    if (texture && !(_direct && texture->PixelSurface()) && !texture->DeviceTexture()) return;
    // One batch has one texture and one blend mode, so a change of either draws what came before.
    // Alternating between two textures therefore costs a draw call at each switch.
    if (texture != _batchTexture || blend != _batchBlend) {
        Flush();
        _batchTexture = texture;
        _batchBlend = blend;
    }
    // Incoming indices count from the caller's first vertex and are shifted by the vertices
    // already waiting: after a first quad of 4, a second quad's 0, 1, 2, 0, 2, 3 become 4, 5, 6,
    // 4, 6, 7.
    const int base = static_cast<int>(_batchVertices.size());
    const float height = static_cast<float>(_targetHeight);
    _batchVertices.resize(static_cast<size_t>(base + vertexCount));
    SDL_Vertex* to = _batchVertices.data() + base;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        to[i] = SDL_Vertex{SDL_FPoint{v.position.x, height - v.position.y},
                           SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a}, SDL_FPoint{v.uv.x, v.uv.y}};
    }
    const size_t first = _batchIndices.size();
    const int whole = indexCount - indexCount % 3;
    _batchIndices.resize(first + static_cast<size_t>(whole));
    int* out = _batchIndices.data() + first;
    for (int i = 0; i < whole; ++i) out[i] = base + indices[i];
}

// Draws a closed fan: vertex 0 is the hub and the others are the rim in order, so at least three
// rim points are needed. A fan of one colour is tried directly on the surface; otherwise, or if
// the rasterizer declines it, the fan joins the batch as triangles.
void DrawContext::DrawFan(const Vertex* vertices, int count, BlendMode blend) {
    if (!_renderer || count < 4 || _clipEmpty) return;
    bool flat = true;
    const Color32 c = vertices[0].color;
    for (int i = 1; i < count && flat; ++i)
        flat = vertices[i].color.r == c.r && vertices[i].color.g == c.g && vertices[i].color.b == c.b &&
               vertices[i].color.a == c.a;
    if (_direct && flat && !detail::ReferenceDrawing()) {
        const float height = static_cast<float>(_targetHeight);
        _fanPoints.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            _fanPoints[static_cast<size_t>(i)] = {vertices[i].position.x, height - vertices[i].position.y};
        // Earlier batched triangles and queued SDL commands must reach the surface first, or they
        // would end up on top of this fan.
        Flush();
        SettleSdl();
        SDL_Rect clip{_clipX, _clipY, _clipW, _clipH};
        if (detail::RasterConvexFan(*_direct, clip, _fanPoints.data(), count, SDL_Color{c.r, c.g, c.b, c.a},
                                    blend)) {
            ++_drawCalls;
            return;
        }
    }
    const int rim = count - 1;
    _fanIndices.resize(3 * static_cast<size_t>(rim));
    for (int i = 0; i < rim; ++i) {
        int* triangle = &_fanIndices[3 * static_cast<size_t>(i)];
        triangle[0] = 0;
        triangle[1] = 1 + i;
        // The modulo closes the ring. With 4 rim points the triangles are (0, 1, 2), (0, 2, 3),
        // (0, 3, 4) and (0, 4, 1).
        triangle[2] = 1 + (i + 1) % rim;
    }
    DrawTriangles(vertices, count, _fanIndices.data(), 3 * rim, nullptr, blend);
}

// SDL may hold render commands back until a flush, while the rasterizer writes at once. Each
// direct write calls this first so that older SDL drawing doesn't land over it; the flag saves the
// flush when nothing was queued.
void DrawContext::SettleSdl() {
    if (_sdlPending) SDL_RenderFlush(_renderer);
    _sdlPending = false;
}

// Tells whether the quad's sides run along the axes, within a thousandth of a pixel, and if so
// gives its rectangle in SDL's top-down pixels. Corners must go around the quad starting with a
// horizontal side; mirrored ones are accepted, as the smaller and larger coordinates are sorted
// out here. The size can come out as zero, which callers have to handle.
bool DrawContext::UprightPlace(const Vector2 corners[4], SDL_Rect& place) const {
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    if (!same(corners[0].y, corners[1].y) || !same(corners[1].x, corners[2].x) ||
        !same(corners[2].y, corners[3].y) || !same(corners[3].x, corners[0].x))
        return false;
    float x0 = std::min(corners[0].x, corners[1].x), x1 = std::max(corners[0].x, corners[1].x);
    float y0 = std::min(corners[0].y, corners[3].y), y1 = std::max(corners[0].y, corners[3].y);
    // The pixels whose centres lie inside, as the triangles would cover them.
    auto edge = [](float v) { return static_cast<int>(std::floor(v)); };
    place = {edge(x0), edge(_targetHeight - y1), 0, 0};
    place.w = edge(x1) - place.x;
    place.h = edge(_targetHeight - y0) - place.y;
    return true;
}

// Gives the part of an upright quad that lies inside the clip, in top-down pixels. Opacity is
// judged by the colour's alpha alone: texture and blend mode are not known here, so the caller
// must account for them. `place` is written only when the answer is true.
bool DrawContext::QuadOpaquePlace(const Vector2 corners[4], Color32 color, RectInt& place) const {
    SDL_Rect quad, touched;
    if (!_renderer || _clipEmpty || color.a != 255 || !UprightPlace(corners, quad)) return false;
    const SDL_Rect clip{_clipX, _clipY, _clipW, _clipH};
    if (!SDL_IntersectRect(&quad, &clip, &touched)) return false;
    place = {touched.x, touched.y, touched.w, touched.h};
    return true;
}

bool DrawContext::FillPlace(const Rect& pixels, RectInt& place) const {
    const Vector2 corners[4] = {{pixels.xMin(), pixels.yMin()},
                                {pixels.xMax(), pixels.yMin()},
                                {pixels.xMax(), pixels.yMax()},
                                {pixels.xMin(), pixels.yMax()}};
    // The opaque black merely passes the alpha test; nothing is drawn.
    return QuadOpaquePlace(corners, Color32{0, 0, 0, 255}, place);
}

// True means the quad is dealt with, including cases where there is nothing to draw; false sends
// DrawQuad on to triangles. The renderer and the empty clip are checked by DrawQuad beforehand.
bool DrawContext::TryDrawUpright(const Vector2 corners[4], Color32 color, Texture* texture, const Vector2* uv,
                                 BlendMode blend) {
    // Upright rectangles whose texture region is whole texels go to SDL's blit or fill, the
    // fastest way through software for backgrounds, panels and text.
    SDL_Rect place;
    if (!UprightPlace(corners, place)) return false;
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    if (!texture) {
        // Blending a see-through fill changes nothing, and an opaque one only replaces: SDL's
        // plain fill is several times faster than its blended one.
        if (blend == BlendMode::Alpha && color.a == 255) blend = BlendMode::Opaque;
        if (place.w <= 0 || place.h <= 0 || (blend == BlendMode::Alpha && color.a == 0)) return true;
        // This path bypasses the batch, so older triangles have to be drawn first to stay
        // underneath.
        Flush();
        if ((blend == BlendMode::Alpha || blend == BlendMode::Opaque) && _direct &&
            _direct->format->format == SDL_PIXELFORMAT_RGB888 && !detail::ReferenceDrawing()) {
            // SDL's blended fill works out every pixel's sums afresh (the same sums looked up
            // here), and its plain one streams past the cache.
            SettleSdl();
            const SDL_Rect clip{_clipX, _clipY, _clipW, _clipH};
            const SDL_Color sdlColor{color.r, color.g, color.b, color.a};
            if (blend == BlendMode::Opaque)
                detail::FillOpaque(*_direct, clip, place, sdlColor);
            else
                detail::FillLikeSdl(*_direct, clip, place, sdlColor);
            ++_drawCalls;
            return true;
        }
        _sdlPending = true;
        SDL_SetRenderDrawBlendMode(_renderer, ToSdl(blend));
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(_renderer, &place);
        ++_drawCalls;
        return true;
    }
    if (!same(uv[0].y, uv[1].y) || !same(uv[1].x, uv[2].x) || !same(uv[2].y, uv[3].y) ||
        !same(uv[3].x, uv[0].x))
        return false;
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    float u0 = std::min(uv[0].x, uv[1].x) * tw, u1 = std::max(uv[0].x, uv[1].x) * tw;
    float v0 = std::min(uv[0].y, uv[3].y) * th, v1 = std::max(uv[0].y, uv[3].y) * th;
    // Texture edges must fall on whole texels: in a 64-texel-wide picture u = 0.25 is texel 16 and
    // passes, while u = 0.26 is 16.64 and goes to the triangles.
    if (!same(u0, std::round(u0)) || !same(u1, std::round(u1)) || !same(v0, std::round(v0)) ||
        !same(v1, std::round(v1)))
        return false;
    if (place.w <= 0 || place.h <= 0) return true;
    SDL_Texture* device = texture->DeviceTexture();
    if (!device) return true;
    Flush();
    SDL_Rect source{static_cast<int>(std::round(u0)), static_cast<int>(std::round(v0)),
                    static_cast<int>(std::round(u1 - u0)), static_cast<int>(std::round(v1 - v0))};
    if (source.w <= 0 || source.h <= 0) return true;
    int flip = SDL_FLIP_NONE;
    // The picture is mirrored when screen x and u run in opposite directions. For the vertical, v
    // grows downwards while corner y grows upwards, so the normal case has opposite signs and
    // equal signs mean a flip.
    if ((corners[1].x - corners[0].x) * (uv[1].x - uv[0].x) < 0) flip |= SDL_FLIP_HORIZONTAL;
    if ((corners[3].y - corners[0].y) * (uv[3].y - uv[0].y) > 0) flip |= SDL_FLIP_VERTICAL;
    // SDL's blended copies walk every pixel through its general blitter, and those reaching out
    // of the picture stretch into a picture of their own first: copied here as SDL would.
    const SDL_Surface* pixels = texture->PixelSurface();
    // The direct copy takes no flip and no tint, only an overall alpha, and just this pair of
    // pixel formats. Anything else, or a copy that it declines, falls through to SDL below.
    if (_direct && pixels && flip == SDL_FLIP_NONE && blend == BlendMode::Alpha && color.r == 255 &&
        color.g == 255 && color.b == 255 && _direct->format->format == SDL_PIXELFORMAT_RGB888 &&
        pixels->format->format == SDL_PIXELFORMAT_ARGB8888 && !detail::ReferenceDrawing()) {
        SettleSdl();
        SDL_Rect clip{_clipX, _clipY, _clipW, _clipH};
        const auto& rows = TexelRows(*texture, *pixels, {source.x, source.y, source.w, source.h});
        if (!rows.empty() &&
            detail::CopyLikeSdl(*_direct, clip, *pixels, source, rows.data(), place, color.a)) {
            ++_drawCalls;
            return true;
        }
    }
    SDL_SetTextureBlendMode(device, ToSdl(blend));
    SDL_SetTextureColorMod(device, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(device, color.a);
    SDL_RenderCopyEx(_renderer, device, &source, &place, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // Colour and alpha modulation stay with the texture, so they are put back to neutral for its
    // next use.
    SDL_SetTextureColorMod(device, 255, 255, 255);
    SDL_SetTextureAlphaMod(device, 255);
    _sdlPending = true;
    ++_drawCalls;
    return true;
}

// Returns the row classes of a texture region, worked out once per pixel stamp and region. The
// reference is good only until the next call, which may overwrite the uncached rows or clear the
// cache. An empty result means the region is empty or reaches outside the picture.
const std::vector<detail::TexelRow>& DrawContext::TexelRows(const Texture& texture, const SDL_Surface& pixels,
                                                            const RectInt& region) {
    const SDL_Rect rect{region.x, region.y, region.width, region.height};
    if (rect.x < 0 || rect.y < 0 || rect.w <= 0 || rect.h <= 0 || rect.x + rect.w > pixels.w ||
        rect.y + rect.h > pixels.h) {
        _uncachedRows.clear();
        return _uncachedRows;
    }
    const std::uint64_t stamp = texture.PixelStamp();
    // A stamp of 0 is no usable key, so these rows are worked out afresh at each call.
    if (stamp == 0) {
        detail::ClassifyTexelRows(pixels, rect, _uncachedRows);
        return _uncachedRows;
    }
    // Pictures come and go (text, photos): a full cache starts again.
    if (_texelRows.size() > 4096) _texelRows.clear();
    auto [at, made] = _texelRows.try_emplace(RegionKey{stamp, rect.x, rect.y, rect.w, rect.h});
    if (made) detail::ClassifyTexelRows(pixels, rect, at->second);
    return at->second;
}

// Corners run bottom-left, bottom-right, top-right, top-left for an unturned quad. Without `uv`
// the whole texture is used, with v = 0 at its top, which is why the bottom corners get v = 1.
void DrawContext::DrawQuad(const Vector2 corners[4], Color32 color, Texture* texture, const Vector2* uv,
                           BlendMode blend) {
    static const Vector2 kWhole[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    const Vector2* coords = uv ? uv : kWhole;
    if (!_renderer || _clipEmpty) return;
    if (TryDrawUpright(corners, color, texture, coords, blend)) return;
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = {corners[i], color, coords[i]};
    DrawTriangles(quad, 4, kIndices, 6, texture, blend);
}

void DrawContext::FillRect(const Rect& pixels, Color color, BlendMode blend) {
    Vector2 corners[4] = {{pixels.xMin(), pixels.yMin()},
                          {pixels.xMax(), pixels.yMin()},
                          {pixels.xMax(), pixels.yMax()},
                          {pixels.xMin(), pixels.yMax()}};
    DrawQuad(corners, Color32::FromColor(color), nullptr, nullptr, blend);
}

// `source` is in texels from the picture's top-left; an empty one means the whole picture. The
// quad turns about the destination's centre, counter-clockwise for positive angles since y points
// up.
void DrawContext::DrawTexture(Texture& texture, const RectInt& source, const Rect& destination, Color tint,
                              float rotationDegrees, bool flipX, bool flipY, BlendMode blend) {
    float tw = static_cast<float>(std::max(1, texture.width())),
          th = static_cast<float>(std::max(1, texture.height()));
    RectInt src =
        source.width > 0 && source.height > 0 ? source : RectInt{0, 0, texture.width(), texture.height()};
    // A 16x16 source at (32, 0) in a 64x32 texture gives u from 0.5 to 0.75 and v from 0 to 0.5.
    float u0 = src.x / tw, u1 = (src.x + src.width) / tw;
    float v0 = src.y / th, v1 = (src.y + src.height) / th;  // v0 at the top
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    Vector2 uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    Vector2 c = destination.center();
    float hw = destination.width / 2, hh = destination.height / 2;
    Vector2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    float r = rotationDegrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = rotationDegrees == 0 ? c + local[i]
                                          : Vector2{c.x + local[i].x * cs - local[i].y * sn,
                                                    c.y + local[i].x * sn + local[i].y * cs};
    DrawQuad(corners, Color32::FromColor(tint), &texture, uv, blend);
}

// The new clip is cut to the current one, so a nested clip can narrow the area but not widen it.
// Flushing first keeps the waiting triangles under the old clip.
void DrawContext::PushClipRect(const Rect& pixels) {
    Flush();
    _clips.push_back(Intersect(_clips.empty() ? pixels : _clips.back(), pixels));
    ApplyClip();
}

void DrawContext::PopClipRect() {
    if (_clips.size() <= 1) {
        log.Warning("PopClipRect without a matching push; ignored");
        return;
    }
    Flush();
    _clips.pop_back();
    ApplyClip();
}

Rect DrawContext::clipRect() const {
    return _clips.empty() ? _viewport : _clips.back();
}

// Carries the top of the clip stack over to SDL and to the fields the direct path reads; the two
// must agree, or the channels would cut differently. An empty clip sets a flag that makes the
// drawing methods return early.
void DrawContext::ApplyClip() {
    if (!_renderer) return;
    Rect clip = clipRect();
    int x0 = static_cast<int>(std::lround(clip.xMin())), x1 = static_cast<int>(std::lround(clip.xMax()));
    // The y axis flips here: in a 720-pixel-high target a clip from y = 100 to 300 becomes rows
    // 420 to 620. Edges are rounded rather than sizes, so clips sharing an edge still meet
    // exactly.
    int top = static_cast<int>(std::lround(_targetHeight - clip.yMax()));
    int bottom = static_cast<int>(std::lround(_targetHeight - clip.yMin()));
    _clipEmpty = x1 <= x0 || bottom <= top;
    SDL_Rect rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    _clipX = rect.x;
    _clipY = rect.y;
    _clipW = rect.w;
    _clipH = rect.h;
    SDL_RenderSetClipRect(_renderer, &rect);
}

}  // namespace engine
