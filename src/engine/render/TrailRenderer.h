#pragma once
// A fading ribbon behind a moving object: each frame, after the late calls and before drawing,
// it records where its object is (when it has moved at least minVertexDistance), and points
// older than `time` seconds of game time are dropped. Re-enabling it starts a fresh trail. Width and colour
// run from the start values at the object to the end values at the oldest point.

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer final : public Renderer {
public:
    float time() const { return _time; }
    void set_time(float seconds) { _time = seconds; }
    float minVertexDistance() const { return _minVertexDistance; }
    void set_minVertexDistance(float distance) { _minVertexDistance = distance; }
    float startWidth() const { return _startWidth; }
    void set_startWidth(float width) { _startWidth = width; }
    float endWidth() const { return _endWidth; }
    void set_endWidth(float width) { _endWidth = width; }
    Color startColor() const { return _startColor; }
    void set_startColor(Color color) { _startColor = color; }
    Color endColor() const { return _endColor; }
    void set_endColor(Color color) { _endColor = color; }
    /// While off, no new points are recorded; the old ones still fade.
    bool emitting() const { return _emitting; }
    void set_emitting(bool emitting) { _emitting = emitting; }
    /// Recorded points, the current position not counted.
    int positionCount() const { return static_cast<int>(_points.size()); }
    Vector3 GetPosition(int index) const;
    void Clear() { _points.clear(); }

    bool TryGetBounds(Rect& out) const override;
    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void BeforeRender() override;
    void Draw(DrawContext& context) override;

private:
    struct Point {
        Vector3 position;
        float time;
    };
    float _time = 1.0f;
    float _minVertexDistance = 0.1f;
    float _startWidth = 0.2f;
    float _endWidth = 0.0f;
    Color _startColor = Color::white();
    Color _endColor{1, 1, 1, 0};
    bool _emitting = true;
    std::vector<Point> _points;
    // Reused every draw.
    std::vector<Vector2> _strip;
    std::vector<float> _ages;
};

}  // namespace engine
