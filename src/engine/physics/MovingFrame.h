#pragma once
// The frame the physics worlds step in: one that moves with their bodies. Before a step every
// velocity loses the frame's velocity (the median of the dynamic bodies'), after it Box2D's
// origin moves on by the frame's travel and the velocities get it back. Physics is the same in
// any such frame (each body's drag also gets the drag of the frame's speed), but Box2D then sees
// a chain falling together as nearly at rest: its broad phase stretches each shape's box by four
// times its travel in a step and renews the box when the shape leaves it, so fast bodies make
// long boxes that overlap many others and are renewed every few steps.
//
// The rules it keeps: below 2 m/s the frame stays at rest. While it may move, static bodies are
// kinematic ones in Box2D (anchors) that move against the frame and are put back after each
// step, as are disabled bodies; an anchor with no shapes and no joints meets nothing and may
// rest (and sleep) meanwhile; bodies at rest do not sleep while the frame moves. Outside the
// step poses and velocities read as in the world at rest; within it (Box2D's contact calls)
// velocities lack stepOffset(), and the points of a touch that Box2D finds by time of impact,
// late in a step, lie up to that step's travel of the frame off (its normal and relative
// velocity are exact). Each world picks its own frame.

#include <box2d/b2_math.h>

#include <vector>

class b2World;
class b2Body;

namespace engine {

class MovingFrame {
public:
    bool on() const { return _on; }
    /// Switches the frame on or off; the world's static bodies change type to match.
    void Switch(bool on, b2World& world);

    /// The frame's velocity for `world`'s next step: zero while off or the bodies are slow.
    /// `awakeOnly` leaves sleeping bodies out of the median.
    b2Vec2 ChooseVelocity(b2World& world, bool awakeOnly);
    /// Before the step: velocities lose `velocity`, anchors move against it.
    void Enter(b2World& world, b2Vec2 velocity);
    /// After the step: the origin follows the frame's travel, velocities get it back, anchors
    /// return to their poses.
    void Leave(b2World& world, b2Vec2 velocity, float stepSeconds);
    /// What Box2D's velocities lack during a step, zero outside steps.
    b2Vec2 stepOffset() const { return _stepOffset; }

    /// A static body standing in Box2D as a kinematic one while the frame is on.
    bool IsAnchor(b2Body* body) const;

private:
    struct AnchorPose {
        b2Body* body;
        b2Vec2 position;
        float angle;
    };

    bool _on = false;
    b2Vec2 _stepOffset{0, 0};
    std::vector<float> _medianScratch;
    std::vector<AnchorPose> _anchorPoses;
};

}  // namespace engine
