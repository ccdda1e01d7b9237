/*
 * Steers an orthographic camera by a free velocity or an eased position, plus an eased size. The
 * timed setters only start tweens; Update advances them and writes the results, while the
 * immediate setters write at once and then end the matching tween. A running position tween owns
 * the transform: Place zeroes the velocity in each of its frames, so pushes added meanwhile are
 * lost.
 */
#include "map/CameraAdjuster2D.h"

#include <limits>

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

// Ends a tween at `value` without a step of its own.
template <class Tween, class T>
void Stop(Tween& tween, T value) {
    // With both ends equal the tween has nowhere to go but `value`, and the infinite step uses up
    // whatever time it had left.
    tween.SetFromAndTo(value, value);
    tween.Update(std::numeric_limits<float>::infinity());
}

}  // namespace

MV_REGISTER_COMPONENT(CameraAdjuster2D);

void CameraAdjuster2D::Reflect(engine::Reflector& r) {
    r("targetCamera", _targetCamera)("enableBoundsAttraction", _enableBoundsAttraction)(
        "cameraBounds", _cameraBounds)("attraction", _attraction)("drag", _drag)("freezeZ", _freezeZ)(
        "cameraSizeIntrpolationTime", _cameraSizeIntrpolationTime)(
        "positionIntrpolationTime", _positionIntrpolationTime)("headTargetPosition", _headTargetPosition)(
        "targetPosition", _targetPosition);
}

void CameraAdjuster2D::AddVelocity(engine::Vector3 velocity) {
    _velocity = _velocity + velocity;
    if (_freezeZ) _velocity.z = 0;
}

void CameraAdjuster2D::SetPosition(engine::Vector3 position, float seconds) {
    // Starts from where the object is now, so a new target given in mid-ease causes no jump.
    const engine::Vector3 current = transform().position();
    if (_freezeZ) position.z = current.z;
    _positionIntrp.SetFromAndTo(current, position);
    _positionIntrp.SetDelay(seconds);
    _positionIntrp.Interpolate();
}

void CameraAdjuster2D::Place(engine::Vector3 position) {
    _velocity = {};
    if (_freezeZ) position.z = transform().position().z;
    transform().set_position(position);
}

void CameraAdjuster2D::SetPositionImmediately(engine::Vector3 position) {
    Place(position);
    // Place may have replaced z, so the tween is ended at the resulting position rather than at
    // the argument.
    Stop(_positionIntrp, transform().position());
}

void CameraAdjuster2D::SetCameraSize(float size, float seconds) {
    engine::Camera* camera = _targetCamera.get();
    if (!camera) return;
    _cameraSizeIntrp.SetFromAndTo(camera->orthographicSize(), size);
    _cameraSizeIntrp.SetDelay(seconds);
    _cameraSizeIntrp.Interpolate();
}

void CameraAdjuster2D::SetCameraSize(float size, engine::Vector3 anchor) {
    engine::Camera* camera = _targetCamera.get();
    if (!camera || camera->orthographicSize() == 0) return;
    const engine::Vector3 p = transform().position();
    const float s = camera->orthographicSize();
    // Scales the offset to the anchor by size / s. From x 0 with the anchor at 4, going from size
    // 10 to 5 gives x 2: the offset over the size stays 0.4. It holds midway too only while both
    // tweens run for the same time.
    const engine::Vector3 next = p + (anchor - p) * (1 - size / s);
    SetCameraSize(size);
    SetPosition(next);
}

void CameraAdjuster2D::SetCameraSizeImmediately(float size) {
    if (engine::Camera* camera = _targetCamera.get()) camera->set_orthographicSize(size);
    // Without this a running size tween would overwrite the new size in the next Update.
    Stop(_cameraSizeIntrp, size);
}

void CameraAdjuster2D::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Camera* camera = _targetCamera.get();
    if (_enableBoundsAttraction && camera) {
        const engine::Rect view = MVGlobalExtensions::E_GetOrthographicRect(camera);
        const engine::Rect& b = _cameraBounds;
        float dx = 0, dy = 0;
        // Each overhang pushes back by its own length: a left edge at -23 against a bound of -20
        // adds 3. A view wider than the bounds overhangs on both sides, and the sum pulls it
        // towards their centre.
        if (view.xMin() < b.xMin()) dx += b.xMin() - view.xMin();
        if (view.xMax() > b.xMax()) dx += b.xMax() - view.xMax();
        if (view.yMin() < b.yMin()) dy += b.yMin() - view.yMin();
        if (view.yMax() > b.yMax()) dy += b.yMax() - view.yMax();
        _velocity = _velocity + engine::Vector3{dx, dy, 0} * _attraction;
    }
    if (_positionIntrp.NeedUpdate()) {
        _positionIntrp.Update(dt);
        Place(_positionIntrp.value());
    } else {
        // Moves before the drag applies: at speed 10 and a dt of 0.02 it moves 0.2, then slows to
        // 9 with a drag of 0.9.
        transform().set_position(transform().position() + _velocity * dt);
        _velocity = _velocity * _drag;
    }
    if (_cameraSizeIntrp.NeedUpdate() && camera) {
        _cameraSizeIntrp.Update(dt);
        camera->set_orthographicSize(_cameraSizeIntrp.value());
    }
}

}  // namespace morvella
