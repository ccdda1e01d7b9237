#pragma once
// Where the physics module's time goes, phase by phase, in milliseconds of the steady clock, as
// Box2D's b2Profile gives its own step. PhysicsWorld fills one for its last step and sums them
// while profiling is on (PhysicsWorld::set_profiling); the phases follow the step's order and
// add up to total(). collide, solve, broadphase and solveTOI are Box2D's own figures for the
// main world's step, parts of `step` (broadphase a part of solve).

namespace engine {

struct PhysicsProfile {
    /// Transforms and kinematic moves to bodies, colliders re-placed or re-attached, the
    /// carriers of colliders away from their body.
    double sync = 0;
    /// Choosing, entering and leaving the main world's moving frame.
    double frame = 0;
    /// Box2D's step of the main world.
    double step = 0;
    double collide = 0;
    double solve = 0;
    double broadphase = 0;
    double solveTOI = 0;
    /// Joints' break limits, and breaking those past them.
    double breaks = 0;
    /// Poses to transforms, parents first, and kinematic moves finished.
    double writeBack = 0;
    /// The trigger layers' areas following their bodies and their worlds' steps.
    double triggers = 0;
    /// After the step: the joint-break and contact calls.
    double dispatch = 0;
    /// Steps counted (1 for the last step's profile).
    long steps = 0;

    double total() const { return sync + frame + step + breaks + writeBack + triggers + dispatch; }

    PhysicsProfile& operator+=(const PhysicsProfile& other) {
        sync += other.sync;
        frame += other.frame;
        step += other.step;
        collide += other.collide;
        solve += other.solve;
        broadphase += other.broadphase;
        solveTOI += other.solveTOI;
        breaks += other.breaks;
        writeBack += other.writeBack;
        triggers += other.triggers;
        dispatch += other.dispatch;
        steps += other.steps;
        return *this;
    }
};

}  // namespace engine
