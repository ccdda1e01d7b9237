/*
 * Keeps the joined bodies in a list, head first, and draws those behind the head along with one
 * impulse per physics step. FixedUpdate calls Follow, where UpdateTargets writes each node's
 * target, direction and enable flag and Pull then reads them, so the two must run in that order.
 * Pull leaves the head alone; it is moved from outside, for instance through AddForceEachNodes.
 */
#include "chain/charactersystem/Rb2dController.h"

#include <algorithm>

#include "engine/render/DebugLines.h"
#include "engine/scene/BoundValueEvent.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::CharacterSystem {

namespace {

engine::Vector3 To3(engine::Vector2 v) {
    return {v.x, v.y, 0};
}

// The target starts at the body's own position, so a node that has not yet been given one is not
// drawn to the origin.
Rb2dController::Rb2dNode MakeNode(engine::Rigidbody* body) {
    Rb2dController::Rb2dNode node;
    node.rb2d.Reset(body);
    node.targetPosition = node.position();
    return node;
}

}  // namespace

// A body that is gone reads as the origin, so callers have to test the reference before they use
// the result.
engine::Vector3 Rb2dController::Rb2dNode::position() const {
    const engine::Rigidbody* body = rb2d.get();
    return body ? To3(body->position()) : engine::Vector3{};
}

void Rb2dController::AddRigidbody2D(engine::Rigidbody* body) {
    if (body) _nodes.push_back(MakeNode(body));
}

void Rb2dController::InsertRigidbody2DAtHead(engine::Rigidbody* body) {
    if (body) _nodes.insert(_nodes.begin(), MakeNode(body));
}

void Rb2dController::OnDragging(engine::Vector2 drag) {
    AddForceEachNodes(drag, engine::ForceMode::Impulse);
}

void Rb2dController::AddForceEachNodes(engine::Vector2 force, engine::ForceMode mode) {
    for (const Rb2dNode& node : _nodes) {
        if (engine::Rigidbody* body = node.rb2d.get()) body->AddForce(force, mode);
        // With _first set the loop ends after the front entry, even if that entry's body is gone
        // and nothing was pushed.
        if (_first) return;
    }
}

void Rb2dController::FixedUpdate() {
    if (_adjusting) Follow();
}

void Rb2dController::Follow() {
    if (_nodes.empty()) return;
    UpdateTargets();
    Pull();
}

// A node whose body is gone stays listed but is skipped, and the one behind it keeps its
// target; a body on top of the one ahead keeps its target too (no direction to place it by).
void Rb2dController::UpdateTargets() {
    // Reading the front needs a list that is not empty, which Follow checks first.
    const bool headAlive = _nodes.front().rb2d.get() != nullptr;
    const engine::Vector3 head = _nodes.front().position();
    const engine::Vector3 second = To3(_directionOfSecond);
    for (size_t i = 1; i < _nodes.size(); ++i) {
        const Rb2dNode& prev = _nodes[i - 1];
        Rb2dNode& cur = _nodes[i];
        // The skip also leaves directionToPrev and enable at their last values.
        if (!cur.rb2d.get() || !prev.rb2d.get()) continue;
        const engine::Vector3 d = prev.position() - cur.position();
        const float length = d.magnitude();
        const bool placeable = length > 1e-5f;
        switch (_positionAdjustmentIs) {
            case TargetPositionType::A:
                // Keeps the present direction and corrects only the distance: with link length 2,
                // the body ahead at (0, 0) and this one at (0, 5), d is (0, -5) and the target is
                // (0, 2).
                if (placeable) cur.targetPosition = prev.position() - d * (_linkLength / length);
                break;
            case TargetPositionType::B:
                // Extends the line of the two bodies ahead. The loop runs front to back, so
                // prev.directionToPrev is already this step's value; the head has no such
                // direction, hence the fixed one for the second node.
                cur.targetPosition = i == 1 ? prev.position() + second * _linkLength
                                            : prev.position() - prev.directionToPrev * _linkLength;
                break;
            case TargetPositionType::C:
                // A straight row from the head: with link length 2 and direction (0, 1), node 3
                // aims 6 above it.
                if (headAlive) cur.targetPosition = head + second * (_linkLength * static_cast<float>(i));
                break;
        }
        cur.directionToPrev = d.normalized();
        // Only a stretched link sets the flag; with _useWhenFar, Pull leaves slack ones alone.
        cur.enable = length > _linkLength;
    }
}

void Rb2dController::Pull() {
    const engine::Rigidbody* headBody = _nodes.front().rb2d.get();
    const engine::Vector2 hv = headBody ? headBody->velocity().normalized() : engine::Vector2{};
    for (size_t i = 1; i < _nodes.size(); ++i) {
        Rb2dNode& cur = _nodes[i];
        engine::Rigidbody* body = cur.rb2d.get();
        if (!body || (_useWhenFar && !cur.enable)) continue;
        const engine::Vector2 v = body->velocity();
        const engine::Vector2 vn = v.normalized();
        // Runs from 0.25 when the body moves the same way as the head, through 0.5 at a right
        // angle, to 1 when it moves the opposite way.
        const float a =
            _useHeadVelAdjustment ? std::max(0.5f - 0.5f * engine::Vector2::Dot(hv, vn), 0.25f) : 1.0f;
        const engine::Vector2 diff = engine::Vector2(cur.targetPosition) - body->position();
        // Falls to 0 when the body already heads straight for its target and rises to 1 when it
        // moves directly away.
        const float g =
            _useHeadVelAdjustment ? 0.5f - 0.5f * engine::Vector2::Dot(diff.normalized(), vn) : 1.0f;
        const float m = _useDiffScale ? diff.magnitude() : 1.0f;
        // Subtracting the velocity damps the approach. With diff (0, -3), v (3, 0), the head
        // moving along +x and force scale 1, a is 0.25, g 0.5 and m 3, so the pull is (-3, -3) ×
        // 0.375 = (-1.125, -1.125).
        engine::Vector2 pull = (diff - v) * (_forceScale * a * g * m);
        // The threshold is the cosine of the angle to straight up: at 0.5, pulls within 60 degrees
        // of it are scaled, so (0, 4) becomes (0, 2) at scale 0.5.
        if (_upForceAdjustment && engine::Vector2::Dot({0, 1}, pull.normalized()) > _cuttingUpForceThreshold)
            pull = pull * _upForceScale;
        body->AddForce(pull, engine::ForceMode::Impulse);
        // The pull, seen only while the debug-line overlay is on.
        const engine::Vector3 at = To3(body->position());
        engine::DebugLines::DrawArrow(at, at + To3(pull), {0, 0, 1}, {1, 0, 1, 1}, 0.3f);
    }
}

void Rb2dController::Reflect(engine::Reflector& r) {
    r("adjustmentStep", _adjustmentStep)("linkLength", _linkLength)("forceScale", _forceScale);
    r("directionOfSecond", _directionOfSecond)("moveForceScale", _moveForceScale)("adjusting", _adjusting);
    r("useHeadVelAdjustment", _useHeadVelAdjustment)("useDiffVelAdjustment", _useDiffVelAdjustment);
    r("useWhenFar", _useWhenFar)("adjustmentDirection", _adjustmentDirection)("useDiffScale", _useDiffScale);
    r("positionAdjustmentIs", _positionAdjustmentIs)("upForceAdjustment", _upForceAdjustment);
    r("cuttingUpForceThreshold", _cuttingUpForceThreshold)("upForceScale", _upForceScale)("canThrow",
                                                                                          _canThrow);
    r("prefab", _prefab)("throwingPower", _throwingPower)("useDragging", _useDragging)("first", _first);
}

MV_REGISTER_COMPONENT(Rb2dController);
MV_REGISTER_VALUE_HANDLER(Rb2dController, OnDragging);

}  // namespace morvella::CharacterSystem
