/*
 * Walks the joined nodes from a starting node and pushes each main body towards its target on a
 * straight line. Each target lies one step beyond the previous target, not beyond the previous
 * body, so a body that lags does not shift the places of those after it. FixedUpdate makes one
 * such pass per physics step, either automatically or while Space is held. RebuildLink follows the
 * same links but only records the nodes.
 */
#include "chain/nodegraph/MVRigidbodyNodeAlignment.h"

#include "chain/nodegraph/MVRigidbodyNode.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "core/helpers/MVGlobalUtility.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

/// Zero for a vector too short to have a direction.
engine::Vector2 Normalised(engine::Vector2 v) {
    // A body lying on the origin would otherwise divide by zero; with the zero vector its
    // alignment value is simply 0.
    const float m = v.magnitude();
    return m > 1e-5f ? v / m : engine::Vector2{};
}

}  // namespace

void MVRigidbodyNodeAlignment::SetStartingNode(MVRigidbodyNode* node) {
    _startingNode.Reset(node);
}

void MVRigidbodyNodeAlignment::FixedUpdate() {
    MVRigidbodyNode* start = _startingNode.get();
    if (!start) return;
    if (_autoAdjust || engine::Input::GetKey(engine::KeyCode::Space)) AdjustLine(start, _settings.get());
}

void MVRigidbodyNodeAlignment::AdjustLine(MVRigidbodyNode* startNode,
                                          const MVRigidbodyNodeAlignmentSettings* settings) {
    if (!startNode || !settings) return;
    MVRigidbodyNode* next = nullptr;
    float rest = 0;
    if (!startNode->GetNextNodeForFirst(next, rest)) return;
    const engine::Rigidbody* startBody = startNode->GetMainBody();
    if (!startBody) return;
    AlignmentRec rec{startBody->position(), settings->alignmentDirection(), startBody->position()};
    if (_maxDepth <= 0) return;
    MVRigidbodyNode* current = startNode;
    // The depth limit also ends the walk on a closed ring of nodes, which has no last node to stop
    // at.
    for (int depth = 0; depth < _maxDepth && next; ++depth) {
        // From origin (0, 0) with direction (0, 1), rest lengths 1 and 2 give the targets (0, 1)
        // and (0, 3). A direction of length 2 would double the spacing.
        const engine::Vector2 target = rec.prevTargetPosition + rec.alignmentDirection * rest;
        rec.prevTargetPosition = target;
        // A node without a main body gets no push, but its step has already moved the target on
        // for the nodes behind it.
        if (engine::Rigidbody* body = next->GetMainBody()) {
            const engine::Vector2 p = body->position();
            const engine::Vector2 diff = target - p;
            engine::Vector2 force = diff * settings->forceScaleCurveWithDistance().Evaluate(diff.magnitude());
            // For a unit direction this is the cosine of the angle between the line and the body
            // as seen from the origin, so a body straight to the side gives 0.
            const float a = engine::Vector2::Dot(Normalised(p - rec.origin), rec.alignmentDirection);
            force = force * settings->forceScaleCurveWithDirection().Evaluate(a);
            // Subtracting the velocity damps the motion: a body already moving towards its target
            // is pushed less.
            force = force - body->velocity();
            const float m = force.magnitude() + 0.0001f;
            // Only the length changes here, not the direction: if the clamp answers 4 for a length
            // of 20, the force is scaled by 0.2. The small term in m keeps the division defined
            // for a zero force.
            force = force * (MVGlobalUtility::ClampWithCurve(m, a, settings->forceMinCurve(),
                                                             settings->forceMaxCurve(), 1, 1) /
                             m);
            body->AddForce(force, settings->forceMode());
        }
        MVRigidbodyNode* following = nullptr;
        // The call also replaces rest with the length of the coming step, which the next round
        // uses for its target.
        if (!next->GetNextNode(current, following, rest) || !following) break;
        current = next;
        next = following;
    }
}

void MVRigidbodyNodeAlignment::RebuildLink() {
    MVRigidbodyNode* start = _startingNode.get();
    if (!start) return;
    if (!_list) _list.emplace();
    // Clearing before the walk means that a failed walk leaves an empty list, not the previous
    // one.
    _list->clear();
    MVRigidbodyNode* first = nullptr;
    float rest = 0;
    if (!start->GetNextNodeForFirst(first, rest) || !first) return;
    MVRigidbodyNode* probe = nullptr;
    // The first node must itself lead further, or nothing is listed. The probe result is dropped,
    // as the loop below asks for the same step again.
    if (!first->GetNextNode(start, probe, rest)) return;
    _list->emplace_back(start);
    _list->emplace_back(first);
    MVRigidbodyNode* prev = start;
    MVRigidbodyNode* last = first;
    // The limit counts the nodes after the first two, so the list holds at most _maxDepth + 2 of
    // them for a positive limit.
    for (int i = 0; i < _maxDepth; ++i) {
        MVRigidbodyNode* following = nullptr;
        if (!last->GetNextNode(prev, following, rest) || !following) break;
        _list->emplace_back(following);
        prev = last;
        last = following;
    }
}

void MVRigidbodyNodeAlignment::Reflect(engine::Reflector& r) {
    r("_maxDepth", _maxDepth)("_forceScale", _forceScale)("_maxForceLength", _maxForceLength);
    r("_autoAdjust", _autoAdjust)("_startingNode", _startingNode)("_settings", _settings);
}

MV_REGISTER_COMPONENT(MVRigidbodyNodeAlignment);

}  // namespace morvella
