#pragma once
// The drawing calls a renderer (or the UI toolkit) makes while a camera or the screen pass
// draws. All positions given to it are in target pixels: origin at the bottom-left corner of
// the picture being drawn (the screen or a render texture), x to the right, y up, the same
// convention as screen points and Input positions, so hit tests and drawing agree.
// World-space renderers convert with WorldToPixel; the screen pass has no camera and draws in
// pixels directly. Calls queue into batches (same texture and blend); nothing allocates once
// the buffers have grown. Only valid inside Renderer::Draw, IScreenDrawer::DrawScreen and
// ICameraImageEffect::OnRenderImage.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Vertex;
struct SDL_FPoint;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class Camera;
namespace detail {
enum class TexelRow : unsigned char;
}

enum class BlendMode {
    Alpha = 0,     ///< source over destination by source alpha
    Additive = 1,  ///< colour added, for glows and sparks
    Multiply = 2,  ///< colour multiplied
    Opaque = 3,    ///< replaces the destination, alpha included
};

/// One corner of a triangle: position in target pixels (y up), colour, texture coordinate
/// (0..1 across the texture, v = 0 at its top row).
struct Vertex {
    Vector2 position;
    Color32 color{255, 255, 255, 255};
    Vector2 uv;
};

class DrawContext {
public:
    /// The camera drawing, or nullptr in the screen pass and in blits.
    Camera* camera() const { return _camera; }
    int targetWidth() const { return _targetWidth; }
    int targetHeight() const { return _targetHeight; }
    /// The area being drawn into, in target pixels: the camera's pixel rectangle, or the whole target.
    Rect viewport() const { return _viewport; }
    /// World -> target pixels for the current camera (identity when there is none).
    Vector2 WorldToPixel(Vector3 world) const;
    /// Target pixels per world unit (1 when there is no camera).
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    /// What the camera sees, in world units (the viewport when there is no camera).
    Rect worldView() const { return _worldView; }

    /// Triangles from `indices` into `vertices` (every 3 indices one triangle), textured when
    /// `texture` is given (the vertex colour then tints it).
    void DrawTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                       Texture* texture = nullptr, BlendMode blend = BlendMode::Alpha);
    /// A fan of triangles round `vertices[0]` over the closed rim `vertices[1..count - 1]`
    /// (0, i, i + 1 and 0, count - 1, 1), untextured: the same pixels as DrawTriangles gives, a
    /// convex outline of one colour walked as one polygon on the screen's picture.
    void DrawFan(const Vertex* vertices, int count, BlendMode blend = BlendMode::Alpha);
    /// A quad from four corners in order (e.g. bottom-left, bottom-right, top-right, top-left);
    /// `uv` covers the texture region in the same order.
    void DrawQuad(const Vector2 corners[4], Color32 color, Texture* texture = nullptr,
                  const Vector2* uv = nullptr, BlendMode blend = BlendMode::Alpha);
    void FillRect(const Rect& pixels, Color color, BlendMode blend = BlendMode::Alpha);
    /// Draws `source` (texture pixels from the top-left; empty means the whole texture) into
    /// `destination` (target pixels, y up), tinted, turned counter-clockwise about the
    /// destination's centre, mirrored when asked.
    void DrawTexture(Texture& texture, const RectInt& source, const Rect& destination,
                     Color tint = Color::white(), float rotationDegrees = 0, bool flipX = false,
                     bool flipY = false, BlendMode blend = BlendMode::Alpha);

    /// Limits drawing to `pixels` intersected with the current clip, until the matching pop.
    void PushClipRect(const Rect& pixels);
    void PopClipRect();
    /// The clip in force, in target pixels.
    Rect clipRect() const;

    /// True when DrawQuad(corners, color) with an untextured opaque colour and alpha blending
    /// replaces every pixel of `place` (rows from the top, within the clip) whatever was there:
    /// an upright quad filled as a rectangle.
    bool QuadOpaquePlace(const Vector2 corners[4], Color32 color, RectInt& place) const;
    /// The pixels (rows from the top) FillRect(pixels, ...) would touch; false for none.
    bool FillPlace(const Rect& pixels, RectInt& place) const;

    /// Scratch buffers a renderer may fill and pass to DrawTriangles (cleared by the caller).
    std::vector<Vertex>& scratchVertices() { return _scratchVertices; }
    std::vector<int>& scratchIndices() { return _scratchIndices; }

    /// Draw calls handed to SDL since the module last cleared the count.
    int drawCalls() const { return _drawCalls; }

private:
    friend class RenderModule;
    DrawContext();
    ~DrawContext();
    /// Starts drawing into a target of that size; `camera` may be null. With `direct` (the
    /// screen's picture), triangles are drawn into it by our rasterizer, else through SDL.
    void Begin(SDL_Renderer* renderer, SDL_Surface* direct, int targetWidth, int targetHeight,
               const Rect& viewport, Camera* camera);
    void End();
    void Flush();
    void ApplyClip();
    /// The pending batch draws with this texture.
    bool Uses(const Texture* texture) const;
    /// Draws an upright rectangle as SDL's blit or fill (much faster in software); false when
    /// the quad is turned or its texture region falls between texels.
    bool TryDrawUpright(const Vector2 corners[4], Color32 color, Texture* texture, const Vector2* uv,
                        BlendMode blend);
    /// The pixels (SDL's, from the top-left) whose centres lie inside an upright quad, as its
    /// triangles would cover them; false when the quad is not upright.
    bool UprightPlace(const Vector2 corners[4], SDL_Rect& place) const;
    /// Sends SDL's queued drawing to the picture, before pixels are written into it directly.
    void SettleSdl();

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _direct = nullptr;
    bool _sdlPending = false;
    int _clipX = 0, _clipY = 0, _clipW = 0, _clipH = 0;  // SDL coordinates
    Camera* _camera = nullptr;
    int _targetWidth = 0;
    int _targetHeight = 0;
    Rect _viewport;
    Rect _worldView;
    float _pixelsPerUnit = 1;
    // World -> pixel: p = origin + R(p - eye) * scale.
    Vector2 _eye;
    Vector2 _origin;
    float _cos = 1, _sin = 0;
    std::vector<Rect> _clips;
    // The batch being gathered.
    std::vector<SDL_Vertex> _batchVertices;
    std::vector<int> _batchIndices;
    Texture* _batchTexture = nullptr;
    bool _clipEmpty = false;
    BlendMode _batchBlend = BlendMode::Alpha;
    std::vector<Vertex> _scratchVertices;
    std::vector<int> _scratchIndices;
    /// What each row of a texture region holds, by the pixels' stamp and the region.
    const std::vector<detail::TexelRow>& TexelRows(const Texture& texture, const SDL_Surface& pixels,
                                                   const RectInt& region);
    struct RegionKey {
        std::uint64_t stamp;
        int x, y, w, h;
        bool operator==(const RegionKey&) const = default;
    };
    struct RegionHash {
        size_t operator()(const RegionKey& k) const {
            return std::hash<std::uint64_t>()(
                k.stamp * 0x9E3779B97F4A7C15ull ^
                (static_cast<std::uint64_t>(k.x) << 48 ^ static_cast<std::uint64_t>(k.y) << 32 ^
                 static_cast<std::uint64_t>(k.w) << 16 ^ static_cast<std::uint64_t>(k.h)));
        }
    };
    std::unordered_map<RegionKey, std::vector<detail::TexelRow>, RegionHash> _texelRows;
    std::vector<detail::TexelRow> _uncachedRows;
    std::vector<SDL_FPoint> _fanPoints;
    std::vector<int> _fanIndices;
    int _drawCalls = 0;
};

}  // namespace engine
