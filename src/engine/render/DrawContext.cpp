#include "engine/render/DrawContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

const Logger log{"render"};

SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

}  // namespace

DrawContext::DrawContext() {
    _batchVertices.reserve(4096);
    _batchIndices.reserve(8192);
    _scratchVertices.reserve(1024);
    _scratchIndices.reserve(2048);
    _clips.reserve(16);
}

DrawContext::~DrawContext() = default;

void DrawContext::Begin(SDL_Renderer* renderer, int targetWidth, int targetHeight, const Rect& viewport,
                        Camera* camera) {
    _renderer = renderer;
    _targetWidth = targetWidth;
    _targetHeight = targetHeight;
    _viewport = viewport;
    _camera = camera;
    if (camera) {
        Vector3 eye = camera->transform().position();
        float turn = -camera->transform().rotation() * kDeg2Rad;
        _eye = {eye.x, eye.y};
        _cos = std::cos(turn);
        _sin = std::sin(turn);
        _pixelsPerUnit = viewport.height / (2 * camera->orthographicSize());
        _origin = viewport.center();
        _worldView = camera->worldViewRect();
    } else {
        _eye = {};
        _cos = 1;
        _sin = 0;
        _pixelsPerUnit = 1;
        _origin = {};
        _worldView = viewport;
    }
    _clips.clear();
    _clips.push_back(viewport);
    _batchTexture = nullptr;
    _batchVertices.clear();
    _batchIndices.clear();
    ApplyClip();
}

void DrawContext::End() {
    Flush();
    if (_renderer) SDL_RenderSetClipRect(_renderer, nullptr);
    _camera = nullptr;
}

Vector2 DrawContext::WorldToPixel(Vector3 world) const {
    float dx = world.x - _eye.x, dy = world.y - _eye.y;
    return {_origin.x + (dx * _cos - dy * _sin) * _pixelsPerUnit, _origin.y + (dx * _sin + dy * _cos) * _pixelsPerUnit};
}

void DrawContext::Flush() {
    if (!_batchIndices.empty() && _renderer) {
        SDL_BlendMode mode = ToSdl(_batchBlend);
        if (_batchDevice) SDL_SetTextureBlendMode(_batchDevice, mode);
        SDL_SetRenderDrawBlendMode(_renderer, mode);
        SDL_RenderGeometry(_renderer, _batchDevice, _batchVertices.data(), static_cast<int>(_batchVertices.size()),
                           _batchIndices.data(), static_cast<int>(_batchIndices.size()));
        ++_drawCalls;
    }
    _batchVertices.clear();
    _batchIndices.clear();
    _batchTexture = nullptr;
    _batchDevice = nullptr;
}

bool DrawContext::Uses(SDL_Texture* device) const { return device && !_batchIndices.empty() && _batchDevice == device; }

void DrawContext::DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                                Texture* texture, BlendMode blend) {
    if (!_renderer || vertexCount <= 0 || indexCount < 3 || _clipEmpty) return;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            log.Warning("DrawTriangles: index {} is outside {} vertices; nothing drawn", indices[i], vertexCount);
            return;
        }
    SDL_Texture* device = nullptr;
    if (texture) {
        device = texture->DeviceTexture();
        if (!device) return;
    }
    if (texture != _batchTexture || blend != _batchBlend || device != _batchDevice) {
        Flush();
        _batchTexture = texture;
        _batchDevice = device;
        _batchBlend = blend;
    }
    const int base = static_cast<int>(_batchVertices.size());
    const float height = static_cast<float>(_targetHeight);
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        _batchVertices.push_back(SDL_Vertex{SDL_FPoint{v.position.x, height - v.position.y},
                                            SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a},
                                            SDL_FPoint{v.uv.x, v.uv.y}});
    }
    for (int i = 0; i < indexCount - indexCount % 3; ++i) _batchIndices.push_back(base + indices[i]);
}

void DrawContext::DrawQuad(const Vector2 corners[4], Color32 color, Texture* texture, const Vector2* uv,
                           BlendMode blend) {
    static const Vector2 kWhole[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    const Vector2* coords = uv ? uv : kWhole;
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

void DrawContext::DrawTexture(Texture& texture, const RectInt& source, const Rect& destination, Color tint,
                              float rotationDegrees, bool flipX, bool flipY, BlendMode blend) {
    float tw = static_cast<float>(std::max(1, texture.width())), th = static_cast<float>(std::max(1, texture.height()));
    RectInt src = source.width > 0 && source.height > 0 ? source : RectInt{0, 0, texture.width(), texture.height()};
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

Rect DrawContext::clipRect() const { return _clips.empty() ? _viewport : _clips.back(); }

void DrawContext::ApplyClip() {
    if (!_renderer) return;
    Rect clip = clipRect();
    int x0 = static_cast<int>(std::lround(clip.xMin())), x1 = static_cast<int>(std::lround(clip.xMax()));
    int top = static_cast<int>(std::lround(_targetHeight - clip.yMax()));
    int bottom = static_cast<int>(std::lround(_targetHeight - clip.yMin()));
    _clipEmpty = x1 <= x0 || bottom <= top;
    SDL_Rect rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    SDL_RenderSetClipRect(_renderer, &rect);
}

}  // namespace engine
