/*
 * Stores a chain of cubic curves in local space, where neighbours share an end point: n curves
 * hold 3n+1 points and n+1 modes, one mode per joint. Edits go through SetControlPoint or
 * SetControlPointMode, and both finish in EnforceMode, which realigns the handle opposite the
 * edited one. In a loop the first and last points and modes describe the same joint and must stay
 * equal. GetPoint picks the curve for t and returns a world position.
 */
#include "core/curves/BezierSpline.h"

#include "core/curves/Bezier.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(BezierSpline);
MV_REGISTER_COMPONENT(BaseSplineMaker);
MV_REGISTER_COMPONENT(BezierSplineMaker);

void BezierSpline::set_loop(bool loop) {
    _loop = loop;
    if (loop && !_modes.empty() && !_points.empty()) {
        _modes.back() = _modes.front();
        // Setting point 0 to its own value gives a zero delta, so the handles stay put while the
        // last point is moved onto the first and the joint is enforced.
        SetControlPoint(0, _points[0]);
    }
}

void BezierSpline::SetControlPointMode(int index, BezierControlPointMode mode) {
    // A joint and its two handles share a mode: indexes 2, 3 and 4 all give 1.
    size_t m = static_cast<size_t>((index + 1) / 3);
    _modes.at(m) = mode;
    if (_loop) {
        if (m == 0)
            _modes.back() = mode;
        else if (m == _modes.size() - 1)
            _modes.front() = mode;
    }
    EnforceMode(index);
}

void BezierSpline::SetControlPoint(int index, engine::Vector3 point) {
    int count = controlPointCount();
    auto at = [this](int i) -> engine::Vector3& { return _points[static_cast<size_t>(i)]; };
    if (index % 3 == 0) {
        // Every third point is a joint. Its handles move by the same delta to keep the tangents,
        // so the delta must be taken before the point is overwritten.
        engine::Vector3 delta = point - at(index);
        if (_loop) {
            if (index == 0) {
                at(1) += delta;
                at(count - 2) += delta;
                at(count - 1) = point;
            } else if (index == count - 1) {
                at(0) = point;
                at(1) += delta;
                at(index - 1) += delta;
            } else {
                at(index - 1) += delta;
                at(index + 1) += delta;
            }
        } else {
            if (index > 0) at(index - 1) += delta;
            if (index + 1 < count) at(index + 1) += delta;
        }
    }
    at(index) = point;
    EnforceMode(index);
}

void BezierSpline::EnforceMode(int index) {
    int m = (index + 1) / 3;
    BezierControlPointMode mode = _modes[static_cast<size_t>(m)];
    int lastMode = static_cast<int>(_modes.size()) - 1;
    // The end joints of an open spline have a handle on one side only, so there is nothing to
    // align.
    if (mode == BezierControlPointMode::Free || (!_loop && (m == 0 || m == lastMode))) return;

    int count = controlPointCount();
    int middle = m * 3;
    int fixed, enforced;
    // The handle on the edited side stays fixed and the other one follows; editing the joint
    // itself keeps the earlier handle. In a loop of 7 points, joint 0 has middle 0, so fixed wraps
    // from -1 to 5, skipping point 6, which duplicates point 0.
    if (index <= middle) {
        fixed = middle - 1;
        if (fixed < 0) fixed = count - 2;
        enforced = middle + 1;
        if (enforced >= count) enforced = 1;
    } else {
        fixed = middle + 1;
        if (fixed >= count) fixed = 1;
        enforced = middle - 1;
        if (enforced < 0) enforced = count - 2;
    }
    auto at = [this](int i) -> engine::Vector3& { return _points[static_cast<size_t>(i)]; };
    engine::Vector3 tangent = at(middle) - at(fixed);
    // Aligned copies only the direction and keeps the enforced handle's own length; otherwise the
    // fixed handle's length is copied too.
    if (mode == BezierControlPointMode::Aligned)
        tangent = tangent.normalized() * engine::Vector3::Distance(at(middle), at(enforced));
    at(enforced) = at(middle) + tangent;
}

engine::Vector3 BezierSpline::GetPoint(float t) const {
    if (_points.size() < 4)
        return _points.empty() ? transform().position() : transform().TransformPoint(_points[0]);
    size_t i;
    // The end is handled apart because scaling t = 1 would select a curve past the last one. With
    // two curves, t = 0.75 scales to 1.5, which gives curve 1, local t 0.5 and first point 3.
    if (t >= 1) {
        t = 1;
        i = _points.size() - 4;
    } else {
        float scaled = engine::Mathf::Clamp01(t) * static_cast<float>(curveCount());
        int k = static_cast<int>(scaled);
        t = scaled - static_cast<float>(k);
        i = static_cast<size_t>(k) * 3;
    }
    engine::Vector3 local =
        Olvend::Curves::Bezier::GetPoint(_points[i], _points[i + 1], _points[i + 2], _points[i + 3], t);
    return transform().TransformPoint(local);
}

// Needs at least one point and one mode, because the new ones are derived from the last of each.
void BezierSpline::AddCurve() {
    engine::Vector3 p = _points.back();
    for (int step = 1; step <= 3; ++step)
        _points.push_back(p + engine::Vector3{static_cast<float>(step), 0, 0});
    _modes.push_back(_modes.back());
    // Four from the end is the former end point, now an inner joint. Growing from 4 to 7 points
    // enforces index 3, which places the new handle at 4.
    EnforceMode(controlPointCount() - 4);
    if (_loop) {
        _points.back() = _points.front();
        _modes.back() = _modes.front();
        EnforceMode(0);
    }
}

void BezierSpline::Reset() {
    _points = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    _modes = {BezierControlPointMode::Free, BezierControlPointMode::Free};
}

}  // namespace morvella
