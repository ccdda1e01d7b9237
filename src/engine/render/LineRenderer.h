#pragma once
// Draws a polyline through its points, in world units (or in the object's local space when
// useWorldSpace is off), with a width and colour going from the start values at the first
// point to the end values at the last. Corners are mitred (bevelled when sharp).
// With a material, the line is drawn only up to a fraction of its length: see Material
// ("_Threshold", threshold bands); the map's route is drawn that way.

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
public:
    int positionCount() const { return static_cast<int>(_positions.size()); }
    /// Grows with zero points or drops the last ones.
    void set_positionCount(int count);
    Vector3 GetPosition(int index) const;
    /// Ignored for an index out of range.
    void SetPosition(int index, Vector3 position);
    const std::vector<Vector3>& positions() const { return _positions; }
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    bool useWorldSpace() const { return _useWorldSpace; }
    void set_useWorldSpace(bool world) { _useWorldSpace = world; }
    bool loop() const { return _loop; }
    void set_loop(bool loop) { _loop = loop; }
    float startWidth() const { return _startWidth; }
    void set_startWidth(float width) { _startWidth = width; }
    float endWidth() const { return _endWidth; }
    void set_endWidth(float width) { _endWidth = width; }
    void set_widthBoth(float width) { _startWidth = _endWidth = width; }
    Color startColor() const { return _startColor; }
    void set_startColor(Color color) { _startColor = color; }
    Color endColor() const { return _endColor; }
    void set_endColor(Color color) { _endColor = color; }
    /// Total length in world units.
    float length() const;

    bool TryGetBounds(Rect& out) const override;
    void Reflect(Reflector& r) override;

protected:
    void Draw(DrawContext& context) override;

private:
    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _startColor = Color::white();
    Color _endColor = Color::white();
    // Reused every draw.
    std::vector<Vector2> _world;
    std::vector<float> _cumulative;
    std::vector<Vector2> _clipped;
    std::vector<float> _clippedDistance;
};

}  // namespace engine
