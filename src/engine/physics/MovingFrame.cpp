#include "engine/physics/MovingFrame.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/FrameVelocity.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void MovingFrame::Switch(bool on, b2World& world) {
    if (on == _on) return;
    _on = on;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        const auto* owner = reinterpret_cast<const Rigidbody*>(b->GetUserData().pointer);
        const bool isStatic =
            owner ? owner->bodyType() == RigidbodyType::Static : b->GetType() != b2_dynamicBody;
        if (isStatic) b->SetType(_on ? b2_kinematicBody : b2_staticBody);
    }
}

bool MovingFrame::IsAnchor(b2Body* body) const {
    if (!_on || body->GetType() != b2_kinematicBody) return false;
    // The ground and colliders' own static bodies have no owner.
    const auto* owner = reinterpret_cast<const Rigidbody*>(body->GetUserData().pointer);
    return !owner || owner->bodyType() == RigidbodyType::Static;
}

b2Vec2 MovingFrame::ChooseVelocity(b2World& world, bool awakeOnly) {
    if (!_on) return b2Vec2_zero;
    // One walk gathers both components, the x's in the first half and the y's in the second;
    // each median is the same value whatever the order.
    const size_t half = static_cast<size_t>(world.GetBodyCount());
    _medianScratch.resize(2 * half);
    float* xs = _medianScratch.data();
    float* ys = xs + half;
    size_t n = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->IsEnabled() && (b->IsAwake() || !awakeOnly)) {
            const b2Vec2& v = b->GetLinearVelocity();
            xs[n] = v.x;
            ys[n] = v.y;
            ++n;
        }
    return detail::FrameVelocity(xs, ys, n);
}

void MovingFrame::Enter(b2World& world, b2Vec2 u) {
    _stepOffset = u;
    _anchorPoses.clear();
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        const bool anchor = IsAnchor(b);
        if (anchor || !b->IsEnabled()) {
            // Moved back after the step: the origin's shift moves every body.
            _anchorPoses.push_back({b, b->GetPosition(), b->GetAngle()});
            // One with no shapes and no joints meets nothing: it may rest (and sleep) meanwhile.
            if (anchor && b->IsEnabled() && (b->GetFixtureList() || b->GetJointList()))
                b->SetLinearVelocity(-u);
            continue;
        }
        if (b->GetType() == b2_staticBody) continue;
        b->SetLinearVelocity(b->GetLinearVelocity() - u);
        // Box2D's drag slows the velocity it sees; the frame's own speed is slowed by a force.
        if (b->GetType() == b2_dynamicBody && b->GetLinearDamping() > 0)
            b->ApplyForceToCenter(-(b->GetMass() * b->GetLinearDamping()) * u, false);
    }
}

void MovingFrame::Leave(b2World& world, b2Vec2 u, float stepSeconds) {
    world.ShiftOrigin(-stepSeconds * u);
    for (const AnchorPose& pose : _anchorPoses) {
        b2Body* b = pose.body;
        if (b->GetPosition() != pose.position || b->GetAngle() != pose.angle)
            b->SetTransform(pose.position, pose.angle);
        if (IsAnchor(b)) b->SetLinearVelocity(b2Vec2_zero);
    }
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsEnabled() && !IsAnchor(b))
            b->SetLinearVelocity(b->GetLinearVelocity() + u);
    _stepOffset = b2Vec2_zero;
}

}  // namespace engine
