/*
 * Steers a two-part camera rig and the camera's size in one `WorkStep` per tick. The step first
 * settles the follow powers, which a join damps for a while, then moves the first adjuster in
 * world space, then the second in local space, and last eases the size. The second part measures
 * the head from the first adjuster's new position, so that order matters. Setters and the join
 * handler only store targets and timers for later steps, except for an immediate base height and
 * `ResetAdjuster`.
 */
#include "stage/camera/MorvellaCameraAdjuster.h"

#include <algorithm>

#include "chain/MVWorldSettings.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "core/helpers/MVUtility.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/MVMainSceneUtility.h"

namespace morvella {
namespace {

// Clamping `t` keeps a long frame from overshooting: power 10 with a step of 0.2 s gives 2, which
// counts as 1 and lands on the target.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

MV_REGISTER_COMPONENT(MorvellaCameraAdjuster);

void MorvellaCameraAdjuster::Reflect(engine::Reflector& r) {
    r("updateType", _updateType)("firstAdjuster", _firstAdjuster)("secondAdjuster", _secondAdjuster)(
        "cam", _cam)("firstLerpPower", _firstLerpPower)(
        "lerpPowerCurveOnConnection", _lerpPowerCurveOnConnection)("sideWallPosition", _sideWallPosition)(
        "sideWallOffset", _sideWallOffset)("maxYDiff", _maxYDiff)("secondLerpPower", _secondLerpPower)(
        "camBaseYPosition", camBaseYPosition_)("firstAdjusterInitialPosition", _firstAdjusterInitialPosition)(
        "secondAdjusterInitialPosition", _secondAdjusterInitialPosition)("initialZoomSize", _initialZoomSize);
}

void MorvellaCameraAdjuster::Start() {
    if (engine::Camera* camera = _cam.get()) {
        const float size = camera->orthographicSize();
        // Start and end are equal, so the interpolation has no distance to cover until a size is
        // requested.
        _camSizeIntrp = IntrpFloat(size, size, IntrpType::EaseInOut);
    }
    _camBaseYPositionIntrp = IntrpFloat(camBaseYPosition_, camBaseYPosition_, IntrpType::EaseInOut);
    _mvm.Reset(MorvellaManager::instance());
    ResetAdjuster();
    _internalFirstLerpPower = _firstLerpPower;
    _internalSecondLerpPower = _secondLerpPower;
    MVUtility::AddEventListener(MVRuntimeEvents::OnConnectCharacter(), this,
                                &MorvellaCameraAdjuster::OnConnectCharacter);
}

void MorvellaCameraAdjuster::SetCameraSize(float size, float delay) {
    engine::Camera* camera = _cam.get();
    // Starting from the camera's live size lets a new request take over a running ease without a
    // jump.
    _camSizeIntrp.SetFromAndTo(camera ? camera->orthographicSize() : size, size);
    _camSizeIntrp.SetDelay(delay);
    _camSizeIntrp.Interpolate();
}

void MorvellaCameraAdjuster::SetCamBaseYPosition(float baseYPosition, float delay) {
    if (delay <= 0) {
        camBaseYPosition_ = baseYPosition;
        // The interpolation is set along with the field, so both hold the same height.
        _camBaseYPositionIntrp.SetValue(baseYPosition);
        return;
    }
    _camBaseYPositionIntrp.SetTo(baseYPosition);
    _camBaseYPositionIntrp.SetDelay(delay);
    _camBaseYPositionIntrp.Interpolate();
}

// Moves the rig back at once instead of easing. The stored targets are reset too; otherwise the
// next tracking step would pull the adjusters toward their old aims.
void MorvellaCameraAdjuster::ResetAdjuster() {
    if (engine::Transform* first = _firstAdjuster.get()) {
        first->set_localPosition(_firstAdjusterInitialPosition);
        _firstAdjusterTargetPosition = _firstAdjusterInitialPosition;
    }
    if (engine::Transform* second = _secondAdjuster.get()) {
        second->set_localPosition(_secondAdjusterInitialPosition);
        _secondAdjusterTargetPosition = _secondAdjusterInitialPosition;
    }
    if (engine::Camera* camera = _cam.get()) camera->set_orthographicSize(_initialZoomSize);
}

void MorvellaCameraAdjuster::OnConnectCharacter(PeltoCharacter* /*character*/) {
    if (MVRuntimeData::IsChangedCameraSizeAtConnection()) {
        if (auto settings = MVMainSceneUtility::GetWorldSettings())
            SetCameraSize(
                settings->connection2CameraSize().Map(static_cast<float>(MVRuntimeData::ConnectionCount())),
                1);
    }
    // Each join loads the timer with the time of the curve's last key, even when an earlier
    // damping is still running. An empty curve gives 0.
    const auto& keys = _lerpPowerCurveOnConnection.keys();
    _lerpPowerTimerOnConnection.set_time(keys.empty() ? 0.0f : keys.back().time);
}

// All three tick hooks test the same `_updateType`, so only one of them does the work and the
// smoothing is not applied twice in a frame.
void MorvellaCameraAdjuster::Update() {
    if (_updateType == UpdateType::Normal) WorkStep(engine::Time::deltaTime());
}
void MorvellaCameraAdjuster::LateUpdate() {
    if (_updateType == UpdateType::Late) WorkStep(engine::Time::deltaTime());
}
void MorvellaCameraAdjuster::FixedUpdate() {
    if (_updateType == UpdateType::Fixed) WorkStep(engine::Time::fixedDeltaTime());
}

float MorvellaCameraAdjuster::ClampBetweenWalls(float x, float halfWidth, float wallPosition,
                                                float wallOffset) {
    // With walls at 25, offset 1 and half-width 9, x stays within -15 and 15. With half-width 30
    // the bounds cross at 6 and -6: x = 0 gives 6, while x = 10 gives -6.
    const float low = halfWidth - wallPosition + wallOffset;
    const float high = wallPosition - (halfWidth + wallOffset);
    // Lower bound first, then the upper: with crossed bounds the upper one wins from `low` on.
    if (x < low) return low;
    if (x > high) return high;
    return x;
}

float MorvellaCameraAdjuster::WeightedAimX(const std::vector<engine::Ref<PeltoCharacter>>& characters) const {
    const PeltoCharacter* head = characters.empty() ? nullptr : characters.front().get();
    // Without a head the previous aim is kept, so the rig does not swing toward the origin.
    if (!head) return _firstAdjusterTargetPosition.x;
    const float headY = head->transform().position().y;
    float sum = 0;
    float weights = 0;
    for (const auto& ref : characters) {
        const PeltoCharacter* character = ref.get();
        if (!character) continue;
        const engine::Vector3 p = character->transform().position();
        // Weight falls linearly with height above the head and is 1 at or below it. With
        // `_maxYDiff` 10, a head at x = 2 and a character 5 higher at x = 6 weigh 1 and 0.5, so
        // the aim is (2 + 3) / 1.5, about 3.33.
        const float w = 1 - std::clamp((p.y - headY) / _maxYDiff, 0.0f, 1.0f);
        sum += w * p.x;
        weights += w;
    }
    return weights > 0 ? sum / weights : head->transform().position().x;
}

void MorvellaCameraAdjuster::WorkStep(float dt) {
    if (!_lerpPowerTimerOnConnection.HasFinished()) {
        if (_lerpPowerTimerOnConnection.Update(dt)) {
            // The step that ends the timer restores the authored powers exactly, whatever value
            // the curve ends on.
            _internalFirstLerpPower = _firstLerpPower;
            _internalSecondLerpPower = _secondLerpPower;
        } else {
            const float damping = _lerpPowerCurveOnConnection.Evaluate(_lerpPowerTimerOnConnection.time());
            // Scaling starts from the authored power each time, so the damping does not compound
            // from step to step.
            _internalFirstLerpPower = _firstLerpPower * damping;
            _internalSecondLerpPower = _secondLerpPower * damping;
        }
    }

    engine::Camera* camera = _cam.get();
    MorvellaManager* mvm = _mvm.get();
    // Only the adjusters depend on tracking; the damping above and the size ease at the end run
    // without it.
    if (MVRuntimeData::IsTrackingCameraToPlayer()) {
        engine::Transform* first = _firstAdjuster.get();
        if (mvm) {
            const auto& characters = mvm->UndersideOrderedCharacters();
            const PeltoCharacter* head = characters.empty() ? nullptr : characters.front().get();
            if (head) {
                // The orthographic size is half the view's height, so times the aspect it is half
                // the width. Without a camera it is 0 and the clamp holds just the centre point
                // off the walls.
                const float halfWidth = camera ? camera->orthographicSize() * camera->aspect() : 0.0f;
                _firstAdjusterTargetPosition.x = ClampBetweenWalls(WeightedAimX(characters), halfWidth,
                                                                   _sideWallPosition, _sideWallOffset);
                _firstAdjusterTargetPosition.y = head->transform().position().y;
            }
        }
        // This stands outside the head test: when the chain has no head, the rig goes on easing
        // toward its last target.
        if (first) {
            engine::Vector3 p = first->position();
            p.x = Lerp(p.x, _firstAdjusterTargetPosition.x, _internalFirstLerpPower.x * dt);
            p.y = Lerp(p.y, _firstAdjusterTargetPosition.y, _internalFirstLerpPower.y * dt);
            first->set_position(p);
        }
        if (camera) {
            // The base height ease advances only here, so it stands still while tracking is off or
            // the camera is missing.
            if (_camBaseYPositionIntrp.Update(dt)) camBaseYPosition_ = _camBaseYPositionIntrp.value();
            const PeltoCharacter* head = mvm ? mvm->Underside() : nullptr;
            if (head && first) {
                const float size = camera->orthographicSize();
                // Uses the first adjuster's position as just moved, so the head's remaining lag is
                // measured for this step.
                const float d = first->InverseTransformPoint(head->transform().position()).y;
                const float c = size != 0 ? std::clamp(d / size, -1.0f, 1.0f) : 0.0f;
                // In an unscaled, unrotated rig with size 10, base 0.8 and the head 2 above the
                // first adjuster, c is 0.2 and the target is -6. The head is then 8 above the
                // second adjuster, 0.8 half-heights. Clamping c limits the correction to one
                // half-height.
                _secondAdjusterTargetPosition.y = -(camBaseYPosition_ - c) * size;
            }
            if (engine::Transform* second = _secondAdjuster.get()) {
                engine::Vector3 local = second->localPosition();
                local.y = Lerp(local.y, _secondAdjusterTargetPosition.y, _internalSecondLerpPower.y * dt);
                second->set_localPosition(local);
            }
        }
    }

    // Without a camera the test stops before `Update`, so a pending size ease waits.
    if (camera && _camSizeIntrp.Update(dt)) camera->set_orthographicSize(_camSizeIntrp.value());
}

}  // namespace morvella
