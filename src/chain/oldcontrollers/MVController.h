/*
 * Declares three controllers behind one move-and-thrust interface, with their tuning values and
 * timers. Interval or cooldown timers govern when a thrust may be repeated, while separate effect
 * timers mark how long it counts; isBoost reads the down thrust's effect timer in all three. The
 * controllers share no members with each other, so retuning one leaves the others alone. The
 * kinematic one separates request from motion: requests set flags and timers, and Step, run by one
 * of the update callbacks, uses them.
 */
#pragma once
// The older head controllers. MVController pushes the chain's head with impulses and timed
// thrusts; the two object controllers drive a node-graph object instead: the dynamic one by
// impulses, the kinematic one by kinematic moves with thrust curves, a constant fall and the
// node alignment's settings swapped for each move. None is on the stage; scenes hold them.

#include <memory>

#include "chain/MVControllerBase.h"
#include "core/helpers/MinMax.h"
#include "core/helpers/SimpleTimer.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"

namespace morvella {

class MorvellaManager;
class MVGameObjectBase;
class MVRigidbodyNodeAlignment;
class MVRigidbodyNodeAlignmentSettings;

// Holds no body of its own: Head() finds one for each request, so the controller follows a change
// of the chain's underside character.
class MVController : public MVControllerBase {
public:
    // True only for the down thrust's effect time, 0.2 by default; horizontal thrusts and the
    // longer wait before the next down thrust don't count.
    bool isBoost() const override { return !_downThrustEffectIntervalTimer.HasFinished(); }
    void MoveRight() override;
    void MoveLeft() override;
    void MoveRightPowerfully() override;
    void MoveLeftPowerfully() override;
    void ThrustLeft() override;
    void ThrustRight() override;
    void ThrustDown() override;

    const SimpleTimer& downThrustIntervalTimer() const { return _downThrustIntervalTimer; }
    const SimpleTimer& horizontalThrustIntervalTimer() const { return _horizontalThrustIntervalTimer; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Rigidbody* Head() const;
    void HorizontalThrust(float direction);
    void OnExitSlowmotion();

    engine::Ref<MorvellaManager> _sbm;
    // Used as a target speed, not as a limit: a faster body is pushed back towards it by a move,
    // and thrusts can exceed it.
    float _maxHorizontalSpeed = 10;
    engine::ForceMode _horizontalMoveForceMode = engine::ForceMode::Impulse;
    float _horizontalThrustPower = 10;
    float _horizontalThrustInterval = 0.5f;
    float _horizontalThrustEffectInterval = 0.5f;
    engine::ForceMode _horizontalThrustForceMode = engine::ForceMode::Impulse;
    float _downThrustPower = 10;
    // With the defaults a thrust's effect ends at 0.2 and the next thrust is allowed at 0.5, which
    // leaves 0.3 with the line-up back on.
    float _downThrustInterval = 0.5f;
    float _downThrustEffectInterval = 0.2f;
    engine::ForceMode _downThrustForceMode = engine::ForceMode::Impulse;
    SimpleTimer _horizontalThrustIntervalTimer;
    SimpleTimer _horizontalThrustEffectIntervalTimer;
    SimpleTimer _downThrustIntervalTimer;
    SimpleTimer _downThrustEffectIntervalTimer;
    // Set when a down thrust paused the line-up, cleared when slow motion ends: the line-up
    // is given back only by the thrust that took it.
    bool _tookAdjustPosition = false;
};

// Works through forces on the target's main body, so collisions and other forces still shape its
// path. Moves without a target or body are ignored.
class MVDynamicGameObjectController : public MVControllerBase {
public:
    bool isBoost() const override { return !_downThrustEffectTimer.HasFinished(); }
    void MoveRight() override;
    void MoveLeft() override;
    void MoveRightPowerfully() override;
    void MoveLeftPowerfully() override;
    void ThrustLeft() override {}
    void ThrustRight() override {}
    void ThrustDown() override {}

    MVGameObjectBase* targetObject() const { return _targetObject.get(); }
    const MinMax& xRange() const { return _xRange; }
    float horizontalSpeed() const { return _horizontalSpeed; }
    void set_horizontalSpeed(float v) { _horizontalSpeed = v; }
    float horizontalThrustPower() const { return _horizontalThrustPower; }
    void set_horizontalThrustPower(float v) { _horizontalThrustPower = v; }
    float horizontalThrustEffectTime() const { return _horizontalThrustEffectTime; }
    void set_horizontalThrustEffectTime(float v) { _horizontalThrustEffectTime = v; }
    float horizontalThrustCooldown() const { return _horizontalThrustCooldown; }
    void set_horizontalThrustCooldown(float v) { _horizontalThrustCooldown = v; }
    float downThrustPower() const { return _downThrustPower; }
    void set_downThrustPower(float v) { _downThrustPower = v; }
    float downThrustEffectTime() const { return _downThrustEffectTime; }
    void set_downThrustEffectTime(float v) { _downThrustEffectTime = v; }
    float downThrustCooldown() const { return _downThrustCooldown; }
    void set_downThrustCooldown(float v) { _downThrustCooldown = v; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    void Move(float direction);

    engine::Ref<MVGameObjectBase> _targetObject;
    MinMax _xRange{-30, 30};  // read by nothing
    engine::ForceMode _horizontalMoveForceMode = engine::ForceMode::Impulse;
    float _horizontalSpeed = 10;
    engine::ForceMode _horizontalThrustForceMode = engine::ForceMode::Impulse;
    float _horizontalThrustPower = 10;
    float _horizontalThrustEffectTime = 0.5f;
    float _horizontalThrustCooldown = 0.5f;
    engine::ForceMode _downThrustForceMode = engine::ForceMode::Impulse;
    float _downThrustPower = 10;
    float _downThrustEffectTime = 0.5f;
    float _downThrustCooldown = 0.2f;
    SimpleTimer _horizontalThrustEffectTimer;
    SimpleTimer _horizontalThrustCooldownTimer;
    SimpleTimer _downThrustEffectTimer;
    SimpleTimer _downThrustCooldownTimer;
};

// Sets the body's position itself, so the fall, the horizontal range and the fading of a thrust
// are all worked out in Step. Flags and timers must agree: a thrust sets its flag and its cooldown
// together, and Step clears the flag once the cooldown has finished.
class MVKinematicGameObjectController : public MVControllerBase {
public:
    // Picks the callback that calls Step; the other two then do nothing. The values are explicit
    // and the field is reflected, so keep each number with its name when adding one.
    enum class UpdateType { Normal = 0, Late = 1, Fixed = 2 };

    // Follows the effect timer, so with the defaults boost ends at 0.5 while the down thrust
    // itself goes on until 1.
    bool isBoost() const override { return !_downThrustEffectTimer.HasFinished(); }
    void MoveRight() override;
    void MoveLeft() override;
    void MoveRightPowerfully() override;
    void MoveLeftPowerfully() override;
    void ThrustLeft() override;
    void ThrustRight() override;
    void ThrustDown() override;

    /// One step of `dt` seconds: timers, down speed, horizontal speed, then the move.
    void Step(float dt);

    MVGameObjectBase* targetObject() const { return _targetObject.get(); }
    void set_targetObject(MVGameObjectBase* target);
    MVRigidbodyNodeAlignment* alignmentController() const { return _alignmentController.get(); }
    // Doesn't hand over the settings in force; the new alignment gets its first ones with the next
    // accepted request or the end of an effect.
    void set_alignmentController(MVRigidbodyNodeAlignment* alignment);
    const MinMax& xRange() const { return _xRange; }
    UpdateType updateType() const { return _updateType; }
    const engine::AnimationCurve& horizontalThrustSpeedCurve() const { return _horizontalThrustSpeedCurve; }
    const engine::AnimationCurve& downThrustSpeedCurve() const { return _downThrustSpeedCurve; }
    float horizontalSpeed() const { return _horizontalSpeed; }
    void set_horizontalSpeed(float v) { _horizontalSpeed = v; }
    float horizontalThrustPower() const { return _horizontalThrustPower; }
    void set_horizontalThrustPower(float v) { _horizontalThrustPower = v; }
    float horizontalThrustEffectTime() const { return _horizontalThrustEffectTime; }
    void set_horizontalThrustEffectTime(float v) { _horizontalThrustEffectTime = v; }
    float horizontalThrustCooldown() const { return _horizontalThrustCooldown; }
    // Step divides by this value during a thrust, so a change midway makes progress jump: with 0.5
    // left of 1, t is 0.5, and raising the cooldown to 2 makes it 0.75.
    void set_horizontalThrustCooldown(float v) { _horizontalThrustCooldown = v; }
    float downThrustPower() const { return _downThrustPower; }
    void set_downThrustPower(float v) { _downThrustPower = v; }
    float downThrustEffectTime() const { return _downThrustEffectTime; }
    void set_downThrustEffectTime(float v) { _downThrustEffectTime = v; }
    float downThrustCooldown() const { return _downThrustCooldown; }
    void set_downThrustCooldown(float v) { _downThrustCooldown = v; }
    bool enableConstantForce() const { return _enableConstantForce; }
    void set_enableConstantForce(bool on) { _enableConstantForce = on; }
    float constantDownAcceleration() const { return _constantDownAcceleration; }
    void set_constantDownAcceleration(float v) { _constantDownAcceleration = v; }
    float maxConstantDownSpeed() const { return _maxConstantDownSpeed; }
    void set_maxConstantDownSpeed(float v) { _maxConstantDownSpeed = v; }

    float currentDownSpeed() const { return _currentDownSpeed; }
    // Signed, positive to the right, and worked out before the clamp, so it can be non-zero while
    // the body stands at the edge of the range.
    float currentHorizontalSpeed() const { return _currentHorizontalSpeed; }
    int horizontalMoveFlag() const { return _horizontalMoveFlag; }
    int downMoveFlag() const { return _downMoveFlag; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    bool CanRequest() const;
    void GiveSettings(const std::shared_ptr<MVRigidbodyNodeAlignmentSettings>& settings);
    void HorizontalThrust(int flag);

    engine::Ref<MVGameObjectBase> _targetObject;
    // Horizontal bounds for the body's position, applied in each Step that has a body, whether or
    // not it is moving.
    MinMax _xRange{-30, 30};
    UpdateType _updateType = UpdateType::Normal;
    float _horizontalSpeed = 10;
    float _horizontalThrustPower = 10;
    // Keep the effect no longer than the cooldown. Otherwise a thrust of the other kind can begin
    // while this effect timer is still running, and its end would put the normal settings back in
    // the middle of the new thrust.
    float _horizontalThrustEffectTime = 0.5f;
    float _horizontalThrustCooldown = 1;
    // Multiplies the thrust power. It is read at t from 0 at the start of the cooldown towards 1
    // at its end, so the curve needs to cover that span.
    engine::AnimationCurve _horizontalThrustSpeedCurve = engine::AnimationCurve::EaseInOut(0, 1, 1, 0);
    float _downThrustPower = 10;
    float _downThrustEffectTime = 0.5f;
    float _downThrustCooldown = 1;
    engine::AnimationCurve _downThrustSpeedCurve = engine::AnimationCurve::EaseInOut(0, 1, 1, 0);
    bool _enableConstantForce = true;
    float _constantDownAcceleration = 4;
    float _maxConstantDownSpeed = 10;
    engine::Ref<MVRigidbodyNodeAlignment> _alignmentController;
    std::shared_ptr<MVRigidbodyNodeAlignmentSettings> _normalAlignmentSettings;
    std::shared_ptr<MVRigidbodyNodeAlignmentSettings> _horizontalMoveAlignmentSettings;  // read by nothing
    std::shared_ptr<MVRigidbodyNodeAlignmentSettings> _horizontalThrustAlignmentSettings;
    std::shared_ptr<MVRigidbodyNodeAlignmentSettings> _downThrustAlignmentSettings;
    float _currentDownSpeed = 0;
    // The constant fall's own speed, kept apart so that a thrust can add to it and the fall can
    // resume from it afterwards.
    float _currentConstantDownSpeed = 0;
    float _currentHorizontalSpeed = 0;
    int _horizontalMoveFlag = 0;  // 0 none, ±1 move, ±2 thrust; + is right
    int _downMoveFlag = 0;        // 0 none, 1 thrust
    // The effect timers decide when the normal settings return; the cooldown timers decide when a
    // thrust's speed ends and new requests are taken.
    SimpleTimer _horizontalThrustEffectTimer;
    SimpleTimer _horizontalThrustCooldownTimer;
    SimpleTimer _downThrustEffectTimer;
    SimpleTimer _downThrustCooldownTimer;
};

}  // namespace morvella
