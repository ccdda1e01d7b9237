/*
 * Turns move and thrust requests into forces or positions for one rigidbody. The first two
 * controllers add force the moment they are asked; the kinematic one notes the request in flags
 * and timers, and Step later works out the speeds and moves the body. The update callbacks must
 * keep the timers ticking, since a thrust is refused until its timer has finished. MVController
 * also pauses the run-wide CanAdjustPosition switch during a down thrust.
 */
#include "chain/oldcontrollers/MVController.h"

#include <algorithm>

#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "chain/nodegraph/MVGameObjectBase.h"
#include "chain/nodegraph/MVRigidbodyNodeAlignment.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"chain"};

void NotImplemented(const char* type, const char* operation) {
    log.Error("{}.{} is not implemented", type, operation);
}

engine::Rigidbody* TargetBody(MVGameObjectBase* target) {
    return target ? target->GetMainRigidbody() : nullptr;
}

}  // namespace

// MVController ---------------------------------------------------------------------------------

void MVController::Awake() {
    _horizontalThrustIntervalTimer = {};
    _horizontalThrustEffectIntervalTimer = {};
    _downThrustIntervalTimer = {};
    _downThrustEffectIntervalTimer = {};
}

void MVController::Start() {
    // The manager is looked up once, here. If there is none, Head() stays null and requests add no
    // force, though thrusts still start their timers.
    _sbm.Reset(MorvellaManager::instance());
    MVUtility::AddEventListener(MVRuntimeEvents::OnExitSlowmotion(), this, &MVController::OnExitSlowmotion);
}

void MVController::OnExitSlowmotion() {
    // Slow motion's end switched the line-up its own way; that stands.
    _tookAdjustPosition = false;
}

// rb2d comes first and myRb2d stands in for it. Null covers a missing manager, character or body,
// and callers then add no force.
engine::Rigidbody* MVController::Head() const {
    PeltoCharacter* head = _sbm ? _sbm->Underside() : nullptr;
    if (!head) return nullptr;
    if (engine::Rigidbody* body = head->rb2d()) return body;
    return head->myRb2d();
}

void MVController::Update() {
    const float dt = engine::Time::deltaTime();
    _horizontalThrustIntervalTimer.Update(dt);
    _horizontalThrustEffectIntervalTimer.Update(dt);
    _downThrustIntervalTimer.Update(dt);
    // The timer's Update stands first in the condition so that it ticks even when no thrust holds
    // the line-up. With the operands swapped, isBoost would stay true after a thrust that found
    // the line-up already off.
    if (_downThrustEffectIntervalTimer.Update(dt) && _tookAdjustPosition) {
        MVRuntimeData::set_CanAdjustPosition(true);
        _tookAdjustPosition = false;
    }
}

// The force is the gap between the wanted and the present speed, so repeated calls don't pile up.
// With a maximum of 10 it is 6 at speed 4, 0 at speed 10, and -2 at speed 12, which slows the
// body.
void MVController::MoveRight() {
    if (engine::Rigidbody* body = Head())
        body->AddForce({_maxHorizontalSpeed - body->velocity().x, 0}, _horizontalMoveForceMode);
}

void MVController::MoveLeft() {
    if (engine::Rigidbody* body = Head())
        body->AddForce({-_maxHorizontalSpeed - body->velocity().x, 0}, _horizontalMoveForceMode);
}

void MVController::MoveRightPowerfully() {
    NotImplemented("MVController", "MoveRightPowerfully");
}

void MVController::MoveLeftPowerfully() {
    NotImplemented("MVController", "MoveLeftPowerfully");
}

void MVController::ThrustDown() {
    if (!_downThrustIntervalTimer.HasFinished()) return;
    // Read before the switch goes off, or the thrust couldn't tell its own pause from someone
    // else's. The flag is raised here but not lowered, so a second thrust within the first one's
    // effect keeps the claim.
    if (MVRuntimeData::CanAdjustPosition()) _tookAdjustPosition = true;
    MVRuntimeData::set_CanAdjustPosition(false);
    if (engine::Rigidbody* body = Head()) body->AddForce({0, -_downThrustPower}, _downThrustForceMode);
    _downThrustIntervalTimer.set_time(_downThrustInterval);
    _downThrustEffectIntervalTimer.set_time(_downThrustEffectInterval);
}

// Adds to the present speed instead of aiming at one: direction is -1 or 1, so the default power
// gives -10 or 10 whatever the velocity.
void MVController::HorizontalThrust(float direction) {
    if (!_horizontalThrustIntervalTimer.HasFinished()) return;
    if (engine::Rigidbody* body = Head())
        body->AddForce({direction * _horizontalThrustPower, 0}, _horizontalThrustForceMode);
    _horizontalThrustIntervalTimer.set_time(_horizontalThrustInterval);
    _horizontalThrustEffectIntervalTimer.set_time(_horizontalThrustEffectInterval);
}

void MVController::ThrustLeft() {
    HorizontalThrust(-1);
}

void MVController::ThrustRight() {
    HorizontalThrust(1);
}

void MVController::Reflect(engine::Reflector& r) {
    r("_maxHorizontalSpeed", _maxHorizontalSpeed)("_horizontalMoveForceMode", _horizontalMoveForceMode);
    r("_horizontalThrustPower", _horizontalThrustPower)("_horizontalThrustInterval",
                                                        _horizontalThrustInterval);
    r("_horizontalThrustEffectInterval", _horizontalThrustEffectInterval);
    r("_horizontalThrustForceMode", _horizontalThrustForceMode)("_downThrustPower", _downThrustPower);
    r("_downThrustInterval", _downThrustInterval)("_downThrustEffectInterval", _downThrustEffectInterval);
    r("_downThrustForceMode", _downThrustForceMode);
}

MV_REGISTER_COMPONENT(MVController);

// MVDynamicGameObjectController ----------------------------------------------------------------

void MVDynamicGameObjectController::Update() {
    const float dt = engine::Time::deltaTime();
    _horizontalThrustEffectTimer.Update(dt);
    _horizontalThrustCooldownTimer.Update(dt);
    _downThrustEffectTimer.Update(dt);
    _downThrustCooldownTimer.Update(dt);
}

// Aims at direction times speed: asked to go right while drifting at -3, the body gets 10 + 3 =
// 13.
void MVDynamicGameObjectController::Move(float direction) {
    if (engine::Rigidbody* body = TargetBody(_targetObject.get()))
        body->AddForce({direction * _horizontalSpeed - body->velocity().x, 0}, _horizontalMoveForceMode);
}

void MVDynamicGameObjectController::MoveRight() {
    Move(1);
}

void MVDynamicGameObjectController::MoveLeft() {
    Move(-1);
}

void MVDynamicGameObjectController::MoveRightPowerfully() {
    NotImplemented("MVDynamicGameObjectController", "MoveRightPowerfully");
}

void MVDynamicGameObjectController::MoveLeftPowerfully() {
    NotImplemented("MVDynamicGameObjectController", "MoveLeftPowerfully");
}

void MVDynamicGameObjectController::Reflect(engine::Reflector& r) {
    r("_targetObject", _targetObject)("_xRange", _xRange)("_horizontalMoveForceMode",
                                                          _horizontalMoveForceMode);
    r("_horizontalSpeed", _horizontalSpeed)("_horizontalThrustForceMode", _horizontalThrustForceMode);
    r("_horizontalThrustPower", _horizontalThrustPower)("_horizontalThrustEffectTime",
                                                        _horizontalThrustEffectTime);
    r("_horizontalThrustCooldown", _horizontalThrustCooldown)("_downThrustForceMode", _downThrustForceMode);
    r("_downThrustPower", _downThrustPower)("_downThrustEffectTime", _downThrustEffectTime);
    r("_downThrustCooldown", _downThrustCooldown);
}

MV_REGISTER_COMPONENT(MVDynamicGameObjectController);

// MVKinematicGameObjectController --------------------------------------------------------------

void MVKinematicGameObjectController::set_targetObject(MVGameObjectBase* target) {
    _targetObject.Reset(target);
}

void MVKinematicGameObjectController::set_alignmentController(MVRigidbodyNodeAlignment* alignment) {
    _alignmentController.Reset(alignment);
}

// Each of the three callbacks steps for its own UpdateType alone, so time isn't counted twice. The
// fixed one passes the fixed step length in place of the frame time.
void MVKinematicGameObjectController::Update() {
    if (_updateType == UpdateType::Normal) Step(engine::Time::deltaTime());
}

void MVKinematicGameObjectController::LateUpdate() {
    if (_updateType == UpdateType::Late) Step(engine::Time::deltaTime());
}

void MVKinematicGameObjectController::FixedUpdate() {
    if (_updateType == UpdateType::Fixed) Step(engine::Time::fixedDeltaTime());
}

// Settings given while no alignment is set are dropped, not kept for one that comes later.
void MVKinematicGameObjectController::GiveSettings(
    const std::shared_ptr<MVRigidbodyNodeAlignmentSettings>& settings) {
    if (MVRigidbodyNodeAlignment* alignment = _alignmentController.get()) alignment->set_settings(settings);
}

void MVKinematicGameObjectController::Step(float dt) {
    // Timers run before the target check, so cooldowns expire even with nothing to move, and
    // before the flag checks, so a thrust ends in the very step its cooldown runs out. The end of
    // either effect brings the normal settings back, even if the thrust's speed curve is still
    // running.
    if (_horizontalThrustEffectTimer.Update(dt)) GiveSettings(_normalAlignmentSettings);
    _horizontalThrustCooldownTimer.Update(dt);
    if (_downThrustEffectTimer.Update(dt)) GiveSettings(_normalAlignmentSettings);
    _downThrustCooldownTimer.Update(dt);
    engine::Rigidbody* body = TargetBody(_targetObject.get());
    if (!body) return;

    // A down thrust lasts for its whole cooldown and takes precedence over the constant fall,
    // whose speed stays frozen as a base underneath. The step that ends it only clears the flag:
    // the down speed keeps its last value until the next step.
    if (_downMoveFlag == 1) {
        if (_downThrustCooldownTimer.HasFinished()) {
            _downMoveFlag = 0;
        } else {
            // Progress through the thrust: with 0.75 left of a cooldown of 1, t is 0.25. If the
            // curve gives 0.8 there, power 10 over a base of 10 makes a down speed of 18.
            const float t = 1 - _downThrustCooldownTimer.time() / _downThrustCooldown;
            _currentDownSpeed =
                _downThrustSpeedCurve.Evaluate(t) * _downThrustPower + _currentConstantDownSpeed;
        }
    } else if (_enableConstantForce) {
        const float c = _currentConstantDownSpeed + _constantDownAcceleration * dt * dt;
        // At least the max: the constant fall never runs slower than it.
        _currentConstantDownSpeed = _currentDownSpeed = std::max(c, _maxConstantDownSpeed);
    }

    switch (_horizontalMoveFlag) {
        case 0:
            _currentHorizontalSpeed = 0;
            break;
        case 1:
        case -1:
            _currentHorizontalSpeed = static_cast<float>(_horizontalMoveFlag) * _horizontalSpeed;
            // A move is used up by one step, so it must be asked for again before each step to
            // keep going; a thrust's flag stays up until its cooldown is over.
            _horizontalMoveFlag = 0;
            break;
        case 2:
        case -2:
            if (_horizontalThrustCooldownTimer.HasFinished()) {
                // The last thrust speed still applies in this step; case 0 zeroes it in the next
                // unless a new request comes first.
                _horizontalMoveFlag = 0;
            } else {
                const float t = 1 - _horizontalThrustCooldownTimer.time() / _horizontalThrustCooldown;
                _currentHorizontalSpeed = (_horizontalMoveFlag > 0 ? 1.0f : -1.0f) *
                                          _horizontalThrustSpeedCurve.Evaluate(t) * _horizontalThrustPower;
            }
            break;
        default:
            break;
    }

    const engine::Vector2 p = body->position();
    // Down speed is positive downwards, hence the minus. From (29.9, 5) with both speeds 10 and dt
    // 0.02, x would reach 30.1 and is held at 30, while y goes to 4.8. The clamp also applies at
    // rest, so a body outside the range is brought back in.
    body->MovePosition({_xRange.Clamp(p.x + _currentHorizontalSpeed * dt), p.y - _currentDownSpeed * dt});
}

// Either cooldown blocks moves and thrusts alike. This keeps a move from overwriting a thrust's
// flag half-way and stops a second thrust from starting during the first.
bool MVKinematicGameObjectController::CanRequest() const {
    return _horizontalThrustCooldownTimer.HasFinished() && _downThrustCooldownTimer.HasFinished();
}

void MVKinematicGameObjectController::MoveRight() {
    if (!CanRequest()) return;
    _horizontalMoveFlag = 1;
    GiveSettings(_normalAlignmentSettings);
}

void MVKinematicGameObjectController::MoveLeft() {
    if (!CanRequest()) return;
    _horizontalMoveFlag = -1;
    GiveSettings(_normalAlignmentSettings);
}

void MVKinematicGameObjectController::MoveRightPowerfully() {
    NotImplemented("MVKinematicGameObjectController", "MoveRightPowerfully");
}

void MVKinematicGameObjectController::MoveLeftPowerfully() {
    NotImplemented("MVKinematicGameObjectController", "MoveLeftPowerfully");
}

// Leaves the horizontal flag alone: a move asked for just before still gets its one step, after
// which the fall is straight down.
void MVKinematicGameObjectController::ThrustDown() {
    if (!CanRequest()) return;
    _downMoveFlag = 1;
    _downThrustEffectTimer.set_time(_downThrustEffectTime);
    _downThrustCooldownTimer.set_time(_downThrustCooldown);
    GiveSettings(_downThrustAlignmentSettings);
}

void MVKinematicGameObjectController::HorizontalThrust(int flag) {
    if (!CanRequest()) return;
    _horizontalMoveFlag = flag;
    _horizontalThrustEffectTimer.set_time(_horizontalThrustEffectTime);
    _horizontalThrustCooldownTimer.set_time(_horizontalThrustCooldown);
    GiveSettings(_horizontalThrustAlignmentSettings);
}

void MVKinematicGameObjectController::ThrustLeft() {
    HorizontalThrust(-2);
}

void MVKinematicGameObjectController::ThrustRight() {
    HorizontalThrust(2);
}

void MVKinematicGameObjectController::Reflect(engine::Reflector& r) {
    r("_targetObject", _targetObject)("_xRange", _xRange)("_updateType", _updateType);
    r("_horizontalSpeed", _horizontalSpeed)("_horizontalThrustPower", _horizontalThrustPower);
    r("_horizontalThrustEffectTime", _horizontalThrustEffectTime)("_horizontalThrustCooldown",
                                                                  _horizontalThrustCooldown);
    r("_horizontalThrustSpeedCurve", _horizontalThrustSpeedCurve)("_downThrustPower", _downThrustPower);
    r("_downThrustEffectTime", _downThrustEffectTime)("_downThrustCooldown", _downThrustCooldown);
    r("_downThrustSpeedCurve", _downThrustSpeedCurve)("_enableConstantForce", _enableConstantForce);
    r("_constantDownAcceleration", _constantDownAcceleration)("_maxConstantDownSpeed", _maxConstantDownSpeed);
    r("_alignmentController", _alignmentController)("_normalAlignmentSettings", _normalAlignmentSettings);
    r("_horizontalMoveAlignmentSettings", _horizontalMoveAlignmentSettings);
    r("_horizontalThrustAlignmentSettings", _horizontalThrustAlignmentSettings);
    r("_downThrustAlignmentSettings", _downThrustAlignmentSettings);
}

MV_REGISTER_COMPONENT(MVKinematicGameObjectController);

}  // namespace morvella
