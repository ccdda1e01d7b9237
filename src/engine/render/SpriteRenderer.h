#pragma once
// Draws a sprite, or a simple vector shape, at its object's transform. A sprite covers its
// texture region at pixelsPerUnit, placed by its pivot; a shape is centred on the object and
// `size` wide and high in local units (a circle is an ellipse inside that box, a rounded
// rectangle has corners of `cornerRadius`, a polygon is `points` in local units, convex or
// not but not self-crossing). Colour tints the sprite or fills the shape; its alpha fades it.
// Flips mirror about the object's origin. With a material, the sprite's image is shifted by
// the material's "_MainTex" texture offset (wrapping) and repeated by its texture scale.
//
// Scene files: {"type": "SpriteRenderer", "_sprite": "sprites/Hero", "_color": [1,1,1,1],
//   "_sortingLayer": "Default", "_sortingOrder": 0} or {"type": "SpriteRenderer", "_shape": 3, "_size": [1,
//   1]}

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteShape { Sprite = 0, Rectangle = 1, RoundedRectangle = 2, Circle = 3, Polygon = 4 };

class SpriteRenderer final : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    void set_sprite(std::shared_ptr<Sprite> sprite) {
        _sprite = std::move(sprite);
        _boundsKnown = false;
    }
    SpriteShape shape() const { return _shape; }
    void set_shape(SpriteShape shape) {
        _shape = shape;
        _boundsKnown = false;
    }
    Vector2 size() const { return _size; }
    void set_size(Vector2 size) {
        _size = size;
        _boundsKnown = false;
    }
    float cornerRadius() const { return _cornerRadius; }
    void set_cornerRadius(float radius) { _cornerRadius = radius; }
    const std::vector<Vector2>& points() const { return _points; }
    void set_points(std::vector<Vector2> points);
    Color color() const { return _color; }
    void set_color(Color color) { _color = color; }
    bool flipX() const { return _flipX; }
    void set_flipX(bool flip) {
        _flipX = flip;
        _boundsKnown = false;
    }
    bool flipY() const { return _flipY; }
    void set_flipY(bool flip) {
        _flipY = flip;
        _boundsKnown = false;
    }

    bool TryGetBounds(Rect& out) const override;
    bool OpaquePlace(const DrawContext& context, RectInt& place) const override;
    void Reflect(Reflector& r) override;

protected:
    void Draw(DrawContext& context) override;

private:
    /// The local box drawn: the sprite's from its pivot, or the shape's around the origin.
    bool LocalBox(Vector2& min, Vector2& max) const;
    void DrawSprite(DrawContext& context, Color32 tint);
    void DrawShape(DrawContext& context, Color32 fill);
    /// The drawn colour (this renderer's tinted by its material or block).
    Color DrawnColor() const;
    /// A shape's local axes in target pixels, flips included: a local point's pixel is
    /// origin + ex * x + ey * y.
    struct PixelAxes {
        Vector2 origin, ex, ey;
        Vector2 operator()(Vector2 local) const { return origin + ex * local.x + ey * local.y; }
    };
    PixelAxes ShapeAxes(const DrawContext& context) const;
    /// A rectangle shape's corners in target pixels, in the order DrawQuad takes them.
    void RectangleCorners(const DrawContext& context, Vector2 corners[4]) const;
    void Triangulate();

    std::shared_ptr<Sprite> _sprite;
    SpriteShape _shape = SpriteShape::Sprite;
    Vector2 _size{1, 1};
    float _cornerRadius = 0.1f;
    std::vector<Vector2> _points;
    std::vector<int> _triangles;
    bool _trianglesDirty = true;
    Color _color = Color::white();
    bool _flipX = false;
    bool _flipY = false;
    // The last bounds worked out, kept while neither the transform (or a parent) nor the box changes.
    mutable Rect _bounds;
    mutable std::uint64_t _boundsCount = 0;
    mutable bool _boundsKnown = false;
    mutable bool _boundsDrawable = false;
};

}  // namespace engine
