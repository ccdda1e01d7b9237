/*
 * Steers the chain's head sideways from one pointer and, in a second component, holds its vertical
 * speed at a target. Each frame Update asks Begins, Ends and Holding in turn; a held pointer
 * yields _deltaX, whose sign picks the direction of Push. On a touch screen one finger is claimed
 * by its id through MultiTouchInput's busy flag and given back by ReleaseFinger, while the mouse
 * needs no claim. Both components act on the body of the current player object and take their
 * speeds from the world settings by connection count.
 */
#include "chain/drag/MorvellaController.h"

#include "chain/MVWorldSettings.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVUtility.h"
#include "core/input/BaseTouchEffect.h"
#include "core/input/MultiTouchInput.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::drag {
namespace {

using Common::Inputs::MultiTouchInput;

// Looked up on each call and not kept, so once the player object changes the next push goes to the
// new body.
engine::Rigidbody* HeadBody() {
    MVWorldObject* head = MVRuntimeData::PlayerObject();
    return head ? head->rb2d() : nullptr;
}

}  // namespace

void MorvellaController::Start() {
    _sbm.Reset(MorvellaManager::instance());
    MVUtility::AddEventListener(MVRuntimeEvents::OnConnectCharacter(), this,
                                &MorvellaController::OnConnectCharacter);
    MVUtility::AddEventListener(MVRuntimeEvents::OnExitSlowmotion(), this,
                                &MorvellaController::OnExitSlowmotion);
}

void MorvellaController::OnDestroy() {
    ReleaseFinger();
}

// An id of -1 means no finger is claimed, so calling this again does nothing more.
void MorvellaController::ReleaseFinger() {
    if (_targetFingerID >= 0) MultiTouchInput::SetBusyFlag(_targetFingerID, false);
    _targetFingerID = -1;
}

// The top speed follows the number of connections; without settings the last value stays.
void MorvellaController::OnConnectCharacter(PeltoCharacter*) {
    if (const auto settings = MVWorldSettings::Current())
        _maxHorizontalVelocity =
            settings->connection2MoveSpeed().Map(static_cast<float>(MVRuntimeData::ConnectionCount()));
}

void MorvellaController::OnExitSlowmotion() {
    if (auto* effect = _touchEffect.get()) effect->Hide();
}

// Scales pixels to 0..1, so x = 480 on a width of 1920 gives 0.25; a zero screen size gives 0
// instead of a division by zero. For touch it reads the stored _touch, which is only as recent as
// the last Begins or Holding.
engine::Vector2 MorvellaController::PointerViewport() const {
    engine::Vector2 screen;
    if (engine::Input::touchSupported()) {
        if (_targetFingerID < 0) return {};
        screen = _touch.position;
    } else {
        const engine::Vector3 mouse = engine::Input::mousePosition();
        screen = {mouse.x, mouse.y};
    }
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    return {w > 0 ? screen.x / w : 0, h > 0 ? screen.y / h : 0};
}

bool MorvellaController::Begins() {
    if (!engine::Input::touchSupported()) {
        if (!engine::Input::GetMouseButtonDown(0)) return false;
        return _detectionRect.Contains(PointerViewport());
    }
    // One finger steers at a time; later ones are not considered until it is released.
    if (_targetFingerID >= 0) return false;
    engine::Touch touch;
    if (!MultiTouchInput::CheckBeginToPressIgnoreBusy(touch)) return false;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // Worked out from the local touch because PointerViewport returns zero while no finger is
    // claimed.
    const engine::Vector2 at{w > 0 ? touch.position.x / w : 0, h > 0 ? touch.position.y / h : 0};
    if (!_detectionRect.Contains(at)) return false;
    // Marked busy only after the rectangle test, so a finger that begins outside it is not
    // claimed.
    MultiTouchInput::SetBusyFlag(touch.fingerId, true);
    _targetFingerID = touch.fingerId;
    _touch = touch;
    return true;
}

bool MorvellaController::Ends() {
    if (!engine::Input::touchSupported()) return engine::Input::GetMouseButtonUp(0);
    // A cancelled or vanished finger ends too, so it is never left busy.
    if (_targetFingerID < 0 || !MultiTouchInput::CheckEnded(_targetFingerID)) return false;
    ReleaseFinger();
    return true;
}

bool MorvellaController::Holding() {
    if (!engine::Input::touchSupported()) return engine::Input::GetMouseButton(0);
    if (_targetFingerID < 0 || !MultiTouchInput::CheckPressed(_targetFingerID)) return false;
    // Refreshes the stored touch, which PointerViewport reads later in the same frame.
    _touch = MultiTouchInput::GetTouchAtFingerID(_targetFingerID);
    return true;
}

void MorvellaController::Update() {
    // While control is off, a claimed finger and the touch effect stay as they are.
    if (!MVRuntimeData::CanControlPlayer()) return;
    auto* effect = _touchEffect.get();
    if (Begins()) {
        // Sets the starting x for MouseDelta. Without it, a press at 0.8 after a drag that ended
        // at 0.2 would count as a move of 0.6. The press frame itself pushes nothing.
        _prevPointerX = PointerViewport().x;
        if (effect) effect->Show();
        return;
    }
    if (Ends()) {
        if (effect) effect->Hide();
        return;
    }
    if (!Holding()) {
        if (_canSyncSpeedLine) MVRuntimeData::set_SpeedLineAngle(0);
        return;
    }
    const engine::Vector2 p = PointerViewport();
    // Outside the range there is no push and _deltaX keeps its last value, but the previous x is
    // still updated below, so coming back in does not produce a jump.
    if (_controlYRange.Contains(p.y)) {
        switch (_controlType) {
            case ControlType::MouseDelta:
                _deltaX = p.x - _prevPointerX;
                // A dead zone of one percent of the screen width, about 19 pixels at 1920, so
                // slight jitter does not push.
                if (_deltaX > 0.01f)
                    MoveRight();
                else if (_deltaX < -0.01f)
                    MoveLeft();
                break;
            case ControlType::DeltaFromPlayer: {
                MVWorldObject* head = MVRuntimeData::PlayerObject();
                const engine::Camera* camera = engine::Camera::main();
                if (!head || !camera) break;
                // Steers the head towards the pointer: with the pointer at 0.7 and the head at
                // 0.55, the delta is 0.15 and the push goes right.
                _deltaX = p.x - camera->WorldToViewportPoint(head->transform().position()).x;
                if (_deltaX > 0.01f)
                    MoveRight();
                else if (_deltaX < -0.01f)
                    MoveLeft();
                break;
            }
            case ControlType::DeltaFromCenter:
                // There is no dead zone here, so a held pointer pushes every frame, and exactly
                // 0.5 counts as left.
                _deltaX = p.x - 0.5f;
                if (_deltaX > 0)
                    MoveRight();
                else
                    MoveLeft();
                break;
        }
    }
    _prevPointerX = p.x;
    if (_canSyncSpeedLine) MVRuntimeData::set_SpeedLineAngle(_deltaX);
    if (effect)
        if (const engine::Camera* camera = _targetCamera.get()) {
            const float w = static_cast<float>(engine::Screen::width());
            const float h = static_cast<float>(engine::Screen::height());
            // The third value is the depth from the camera: for one at z = -10 looking along +z, a
            // depth of 10 puts the effect on the z = 0 plane.
            effect->transform().set_position(
                camera->ScreenToWorldPoint({p.x * w, p.y * h, -camera->transform().position().z}));
        }
}

void MorvellaController::MoveRight(float coef) {
    Push(1, coef);
}

void MorvellaController::MoveLeft(float coef) {
    Push(-1, coef);
}

void MorvellaController::Push(float direction, float coef) {
    if (_controlTarget != ControlTarget::Underside) return;
    engine::Rigidbody* body = HeadBody();
    if (!body) return;
    const float vx = body->velocity().x;
    // Closes the gap to the wanted speed, not adding a fixed amount: with a maximum of 50 and vx =
    // 20, right gives 30 and left gives -70. At mass 1 and coef 1 that reaches the maximum in one
    // push; a heavier body gets there in part.
    body->AddForce({(direction * _maxHorizontalVelocity - vx) * coef, 0}, engine::ForceMode::Impulse);
}

void MorvellaController::Reflect(engine::Reflector& r) {
    r("_targetCamera", _targetCamera)("controlTarget", _controlTarget)("controlType", _controlType);
    r("maxHorizontalVelocity", _maxHorizontalVelocity)("controlYRange", _controlYRange)("_detectionRect",
                                                                                        _detectionRect);
    r("canSyncSpeedLine", _canSyncSpeedLine)("_touchEffect", _touchEffect);
}

// Attitude adjuster ----------------------------------------------------------------------------

void PlayerAttitudeAdjuster::Start() {
    _sbm.Reset(MorvellaManager::instance());
    MVUtility::AddEventListener(MVRuntimeEvents::OnConnectCharacter(), this,
                                &PlayerAttitudeAdjuster::OnConnectionChanged);
    MVUtility::AddEventListener(MVRuntimeEvents::OnDisconnectCharacter(), this,
                                &PlayerAttitudeAdjuster::OnConnectionChanged);
}

void PlayerAttitudeAdjuster::OnConnectionChanged(PeltoCharacter*) {
    ApplyTargetSpeedByConnectionCount(MVRuntimeData::ConnectionCount());
}

void PlayerAttitudeAdjuster::ApplyTargetSpeedByConnectionCount(int connectionCount) {
    // The curve's value is negated to point down: 12 becomes a target of -12.
    if (const auto settings = MVWorldSettings::Current())
        _targetSpeed = -settings->connection2TargetVelocityCurve().Map(static_cast<float>(connectionCount));
}

void PlayerAttitudeAdjuster::FixedUpdate() {
    // Both permissions are needed; if either is missing, the vertical speed is left to the
    // physics.
    if (!MVRuntimeData::CanAdjustPosition() || !MVRuntimeData::CanAdjustFallingVelocity()) return;
    engine::Rigidbody* body = HeadBody();
    if (!body) return;
    // Works both ways: with a target of -12, a fall at -20 gets +8 and is braked, one at -5 gets
    // -7 and is sped up.
    body->AddForce({0, _targetSpeed - body->velocity().y}, engine::ForceMode::Impulse);
}

MV_REGISTER_COMPONENT(MorvellaController);
MV_REGISTER_COMPONENT(PlayerAttitudeAdjuster);

}  // namespace morvella::drag
