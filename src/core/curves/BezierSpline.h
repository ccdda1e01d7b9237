#pragma once
// Joined cubic Bezier segments in the local space of their object: the map's route tools lay
// and sample a route with it. n segments use 3n + 1 points; point 3i is the end point shared
// by segments i - 1 and i, and each end point has a mode that keeps its two handles in line.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

enum class BezierControlPointMode { Free = 0, Aligned = 1, Mirrored = 2 };

class BezierSpline : public engine::Component {
public:
    int controlPointCount() const { return static_cast<int>(_points.size()); }
    int curveCount() const { return controlPointCount() / 3; }
    bool loop() const { return _loop; }
    /// Turning the loop on joins the ends (first point and mode copied onto the last).
    void set_loop(bool loop);

    engine::Vector3 GetControlPoint(int index) const { return _points.at(static_cast<size_t>(index)); }
    /// Moves one point; moving an end point carries its handles, then the mode is enforced.
    void SetControlPoint(int index, engine::Vector3 point);
    BezierControlPointMode GetControlPointMode(int index) const {
        return _modes.at(static_cast<size_t>((index + 1) / 3));
    }
    void SetControlPointMode(int index, BezierControlPointMode mode);
    /// The point at t (0 first end, 1 last end) in world space.
    engine::Vector3 GetPoint(float t) const;
    /// Appends one segment running on along +x.
    void AddCurve();
    /// Four points along x from 1 to 4, two Free modes; the loop flag stays.
    void Reset();

    void Reflect(engine::Reflector& r) override { r("_points", _points)("_modes", _modes)("_loop", _loop); }

private:
    void EnforceMode(int index);

    std::vector<engine::Vector3> _points{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    std::vector<BezierControlPointMode> _modes{BezierControlPointMode::Free, BezierControlPointMode::Free};
    bool _loop = false;
};

/// Empty makers of splines; nothing derives behaviour from them.
class BaseSplineMaker : public engine::Component {};
class BezierSplineMaker : public BaseSplineMaker {};

}  // namespace morvella
