/*
 * Turns steering requests and flicks into movement of the chain's head, once per physics step. The
 * Move methods only note a direction and a scale, and ThrustDown only sets two timers; FixedUpdate
 * does the work. It advances the timers, passes the boost to the velocity adjuster as a temporary
 * speed, pushes the head's body sideways and publishes whether a boost runs. Connect and
 * disconnect events recompute the speed and boost values from the chain's length.
 */
#include "chain/MVLegacyCharacterMotor.h"

#include "chain/MVVelocityAdjuster.h"
#include "chain/MVWorldSettings.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/settings/MVGameSettings.h"
#include "core/settings/MVPlayerControlsSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"chain"};

// What the controls settings give when the stage has none.
constexpr float kTouchScale = 1;
constexpr float kSwipeScale = 1.2f;

// Prefers rb2d and falls back to myRb2d. The result can still be null, so the caller has to check
// it.
engine::Rigidbody* MainBody(const PeltoCharacter& c) {
    if (engine::Rigidbody* body = c.rb2d()) return body;
    return c.myRb2d();
}

}  // namespace

void MVLegacyCharacterMotor::set_velocityAdjuster(MVVelocityAdjuster* adjuster) {
    _velocityAdjuster.Reset(adjuster);
}

// Requests do not add up: the last one before a physics step replaces the earlier ones, however
// many frames lie between two steps.
void MVLegacyCharacterMotor::Request(int direction, float scale) {
    _horizontalMoveDirection = direction;
    _horizontalSpeedScale = scale;
}

void MVLegacyCharacterMotor::MoveRight() {
    Request(1, _playerControls ? _playerControls->horizontalSpeedScaleOnTouch() : kTouchScale);
}
void MVLegacyCharacterMotor::MoveLeft() {
    Request(-1, _playerControls ? _playerControls->horizontalSpeedScaleOnTouch() : kTouchScale);
}
void MVLegacyCharacterMotor::MoveRightPowerfully() {
    Request(1, _playerControls ? _playerControls->horizontalSpeedScaleOnSwipe() : kSwipeScale);
}
void MVLegacyCharacterMotor::MoveLeftPowerfully() {
    Request(-1, _playerControls ? _playerControls->horizontalSpeedScaleOnSwipe() : kSwipeScale);
}

void MVLegacyCharacterMotor::ThrustDown() {
    // A flick during the cool-down is dropped, not queued. The boost timer is not tested, so if
    // the cool-down is the shorter one, a flick can restart a boost still running.
    if (!_flickMoveCoolDownTimer.HasFinished()) return;
    _flickMoveCoolDownTimer.set_time(_flickMoveCoolDownTime);
    _flickMoveEffectTimer.set_time(_flickMoveEffectTime);
}

int MVLegacyCharacterMotor::GetFlickState() const {
    // Both timers start together, so the boost must be tested first. With 1 s of boost and 3 s of
    // cool-down the state is boosting for 1 s, cooling down for the next 2 s, then ready.
    if (!_flickMoveEffectTimer.HasFinished()) return kBoosting;
    if (!_flickMoveCoolDownTimer.HasFinished()) return kCoolingDown;
    return kReady;
}

float MVLegacyCharacterMotor::GetFlickStateProgress() const {
    if (_flickMoveEffectTimer.HasFinished() && _flickMoveCoolDownTimer.HasFinished()) return 0;
    // The value comes from the boost timer even while the state is cooling down; the cool-down has
    // no progress of its own here.
    return _flickMoveEffectTimer.GetProgress();
}

// Each settings source is optional, and a missing one leaves the values that depend on it as they
// were.
void MVLegacyCharacterMotor::ApplyParameters(int n) {
    const float count = static_cast<float>(n);
    if (const std::shared_ptr<MVWorldSettings> world = MVWorldSettings::Current())
        _maxHorizontalSpeed = world->connection2MoveSpeed().Map(count);
    if (_playerControls) {
        _flickMoveEffect = _playerControls->connectionWithFlickEffect().Map(count);
        _flickMoveEffectTime = _playerControls->connectionWithFlickEffectTime().Map(count);
        _flickMoveCoolDownTime = _playerControls->connectionWithFlickCoolTime().Map(count);
    }
}

void MVLegacyCharacterMotor::OnConnectCharacter(PeltoCharacter*) {
    // The length is read from MVRuntimeData and not worked out from the argument, so the count has
    // to be up to date before the event is raised.
    ApplyParameters(MVRuntimeData::ConnectionCount());
}

void MVLegacyCharacterMotor::OnDisconnectCharacter(PeltoCharacter*) {
    ApplyParameters(MVRuntimeData::ConnectionCount());
}

void MVLegacyCharacterMotor::OnStateChanged() {
    // The colours stand for the flick states but nothing is tinted with them: the chain's
    // rebuilds change nothing here.
}

void MVLegacyCharacterMotor::Start() {
    _sbm.Reset(MorvellaManager::instance());
    if (MorvellaManager* sbm = _sbm.get()) {
        sbm->onStateChanged().AddListener(this, &MVLegacyCharacterMotor::OnStateChanged);
        // Remembers that the listener was added, so OnDisable removes it once and does nothing if
        // Start never found a manager.
        _listeningToChain = true;
    }
    const MVGameSettings* game = MVGameSettings::main();
    _playerControls = game ? game->playerControlsSettings() : nullptr;
    if (!_playerControls)
        log.Warning("No player controls settings: the motor keeps its own boost values and scales 1 and 1.2");
    MVUtility::AddEventListener(MVRuntimeEvents::OnConnectCharacter(), this,
                                &MVLegacyCharacterMotor::OnConnectCharacter);
    MVUtility::AddEventListener(MVRuntimeEvents::OnDisconnectCharacter(), this,
                                &MVLegacyCharacterMotor::OnDisconnectCharacter);
    _flickMoveEffectTimer = SimpleTimer{};
    _flickMoveCoolDownTimer = SimpleTimer{};
    // Treats the chain as a single character until the first connect or disconnect event brings
    // the real count.
    ApplyParameters(1);
    // Gives listeners a defined starting state, with the boost off, before the first physics step.
    SendBoost(false);
}

void MVLegacyCharacterMotor::OnDisable() {
    if (!_listeningToChain) return;
    _listeningToChain = false;
    if (MorvellaManager* sbm = _sbm.get())
        sbm->onStateChanged().RemoveListener(this, &MVLegacyCharacterMotor::OnStateChanged);
}

void MVLegacyCharacterMotor::BoostStep(float dt) {
    // Dereferenced unchecked: FixedUpdate, the caller, has already returned if there is no
    // adjuster.
    MVVelocityAdjuster& adjuster = *_velocityAdjuster;
    // Comes before the early return below, since the cool-down must go on counting after the boost
    // has ended.
    if (!_flickMoveCoolDownTimer.HasFinished()) _flickMoveCoolDownTimer.Update(dt);
    // The boost runs out on its own time, even when the cool-down is the shorter of the two.
    if (_flickMoveEffectTimer.HasFinished()) return;
    _flickMoveEffectTimer.Update(dt);
    const float scale =
        _playerControls
            ? _playerControls->flickEffectScaleCurveWithTime().Evaluate(_flickMoveEffectTimer.GetProgress())
            : 1.0f;
    // Negative means downwards: a curve value of 0.5 and an effect of 20 give -10.
    adjuster.SetTemporarySpeed(-(scale * _flickMoveEffect));
    // The step that finishes the timer must clear the speed itself. Later steps return early
    // above, so the last boost speed would otherwise stay in the adjuster.
    if (_flickMoveEffectTimer.HasFinished()) adjuster.SetTemporarySpeed(0);
}

void MVLegacyCharacterMotor::ApplyHorizontalMove() {
    if (_horizontalMoveDirection == 0) return;
    PeltoCharacter* head = _sbm ? _sbm->Underside() : nullptr;
    // Returning before the reset below keeps the request pending until a step finds a head.
    if (!head) return;
    if (engine::Rigidbody* body = MainBody(*head)) {
        // Direction -1, maximum 10 and scale 1.2 give -12. A body moving at 3 then gets -15 on x,
        // the difference and not the full target, so repeated requests do not pile up speed.
        const float target =
            static_cast<float>(_horizontalMoveDirection) * _maxHorizontalSpeed * _horizontalSpeedScale;
        body->AddForce({target - body->velocity().x, 0}, _horizontalMoveForceMode);
    }
    // A request lasts for one step, so the head is driven only as long as the controls keep
    // asking. Without the reset it would go on after the finger lifts.
    _horizontalMoveDirection = 0;
}

void MVLegacyCharacterMotor::SendBoost(bool boosting) {
    // Sent on each active physics step, not only on changes, so listeners must cope with repeated
    // values. Nothing is sent without the effect object.
    if (engine::SceneObject* lines = _flickVisualEffect.get()) _boostStream->OnNext({lines, boosting});
}

void MVLegacyCharacterMotor::FixedUpdate() {
    // While control is off the timers stand still too, so a boost or cool-down resumes where it
    // stopped.
    if (!MVRuntimeData::CanControlPlayer() || !_velocityAdjuster) return;
    BoostStep(engine::Time::deltaTime());
    ApplyHorizontalMove();
    // Follows BoostStep so that the boost flag and the stored state reflect this step's timers.
    SendBoost(!_flickMoveEffectTimer.HasFinished());
    _flickState = GetFlickState();
}

void MVLegacyCharacterMotor::Reflect(engine::Reflector& r) {
    r("_velocityAdjuster", _velocityAdjuster)("_horizontalMoveForceMode", _horizontalMoveForceMode);
    // The three boost values bound here and below are starting values: Start overwrites them
    // through ApplyParameters when the controls settings exist.
    r("_flickMoveForceMode", _flickMoveForceMode)("_flickMoveEffect", _flickMoveEffect);
    r("_flickMoveEffectTime", _flickMoveEffectTime)("_flickMoveCoolDownTime", _flickMoveCoolDownTime);
    r("_flickVisualEffect", _flickVisualEffect)("_flickStateColors", _flickStateColors);
}

MV_REGISTER_COMPONENT(MVLegacyCharacterMotor);

}  // namespace morvella
