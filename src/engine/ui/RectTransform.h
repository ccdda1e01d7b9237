#pragma once
// The placement of an interface element inside its parent's rectangle, kept beside the
// object's Transform (which still carries rotation, scale and z). Anchors are fractions of
// the parent's rectangle; the element's own rectangle is the anchored area grown by
// `sizeDelta`, and its pivot (a fraction of its own rectangle) sits `anchoredPosition` away
// from the anchor point. Canvas units: the reference resolution's pixels.
//
//   {"type": "RectTransform", "_anchorMin": [0, 1], "_anchorMax": [1, 1], "_pivot": [0.5, 1],
//    "_anchoredPosition": [0, -40], "_sizeDelta": [-80, 120]}
//
// Layout writes the result into the Transform's local position each frame; a move of the
// Transform by code is taken into anchoredPosition at the next layout. Animations drive
// "position.x/y" (anchoredPosition) and "size.x/y" (sizeDelta).

#include "engine/animation/AnimationTarget.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace engine {

class Canvas;
struct Matrix2D;

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component, public AnimationTarget {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    void set_anchorMin(Vector2 v) { _anchorMin = v; }
    Vector2 anchorMax() const { return _anchorMax; }
    void set_anchorMax(Vector2 v) { _anchorMax = v; }
    Vector2 pivot() const { return _pivot; }
    void set_pivot(Vector2 v) { _pivot = v; }
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void set_anchoredPosition(Vector2 v) { _anchoredPosition = v; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    void set_sizeDelta(Vector2 v) { _sizeDelta = v; }
    /// The lower-left corner's offset from the lower-left anchor, and the upper-right's from its anchor.
    Vector2 offsetMin() const;
    void set_offsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void set_offsetMax(Vector2 v);
    /// Makes the element `size` long on `axis` with the anchors it has.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    /// Its rectangle in its own space (the pivot at the origin), from the parent's as it stands.
    Rect rect() const;
    /// The parent element's rectangle; a canvas root's is the canvas; none gives an empty one.
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;
    /// The root canvas it is drawn by, or nullptr.
    Canvas* canvas() const;

    /// Its pivot's place in the parent's space, given the parent's rectangle.
    Vector2 PlacementIn(const Rect& parent) const;
    /// Element space -> canvas space (the root canvas's own space).
    Vector2 LocalToCanvasPoint(Vector2 local) const;
    /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right. False (and
    /// zeros) when the element is on no canvas.
    bool GetScreenCorners(Vector2 out[4]) const;
    /// Corners in world space (through the Transforms), in the same order.
    void GetWorldCorners(Vector3 out[4]) const;
    /// A screen point in element space; false when it cannot be mapped (no canvas, zero scale).
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    /// Writes the placement into the Transform (the layout pass does this every frame).
    void ApplyPlacement();

    bool BindFloat(std::string_view property, FloatProperty& out) override;
    void Reflect(Reflector& r) override;

    /// Engine-private: element space -> canvas space.
    Matrix2D LocalToCanvas() const;
    /// Engine-private: an object's space -> its parent's, placed by its RectTransform when it has one.
    static Matrix2D LocalPlacement(const Transform& t);

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100, 100};
    Vector2 _placed{};
    bool _hasPlaced = false;
};

}  // namespace engine
