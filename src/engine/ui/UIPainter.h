#pragma once
// Engine-private: what a graphic draws with while its canvas draws. Corners are given in
// the element's own space and mapped to the target's pixels; colours are multiplied by the
// group alpha in force.

#include "engine/render/DrawContext.h"
#include "engine/ui/Matrix2D.h"

namespace engine {

class UIPainter {
public:
    UIPainter(DrawContext& context, const Matrix2D& canvasToPixels)
        : _context(context), _canvasToPixels(canvasToPixels) {}

    DrawContext& context() { return _context; }
    void set_element(const Matrix2D& elementToCanvas) {
        _elementToPixels = _canvasToPixels * elementToCanvas;
    }
    const Matrix2D& elementToPixels() const { return _elementToPixels; }
    float alpha() const { return _alpha; }
    void set_alpha(float alpha) { _alpha = alpha; }
    /// Target pixels per element unit (the mean of the two axes' stretch).
    float pixelsPerUnit() const;

    /// The rectangle `area` (element space) filled with `color`, or with the texture region
    /// `uv` (u right, v down from the texture's top row; uv.x/y the region's top-left corner).
    void Quad(const Rect& area, Color color, Texture* texture = nullptr, const Rect& uv = {0, 0, 1, 1});
    /// The area's box in target pixels.
    Rect PixelBounds(const Rect& area) const;

private:
    DrawContext& _context;
    Matrix2D _canvasToPixels;
    Matrix2D _elementToPixels;
    float _alpha = 1;
};

}  // namespace engine
