/*
 * Eases a camera from wherever it stands to a fixed pose. Transition records the start and resets
 * the progress, and FixedUpdate then blends position and size along separate curves until the time
 * is up.
 */
#include "ui/MVTransitionCamera.h"

#include <algorithm>

#include "core/runtime/MVRuntimeData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {
const engine::Logger log{"ui"};
constexpr float kSeconds = 2;
constexpr engine::Vector3 kTarget{0, 2015, -10};
constexpr float kTargetSize = 5;
}  // namespace

MV_REGISTER_COMPONENT(MVTransitionCamera);

void MVTransitionCamera::Reflect(engine::Reflector& r) {
    r("cam", _cam)("camPosCurve", _camPosCurve)("camSizeCurve", _camSizeCurve);
}

void MVTransitionCamera::Awake() {
    MVRuntimeData::set_CanStartGame(false);
}

void MVTransitionCamera::Transition(engine::Vector3, float) {
    engine::Camera* cam = _cam.get();
    if (!cam) return;
    // The start is read from the camera itself, so a call during a move restarts smoothly from the
    // current pose.
    _fromPosition = cam->transform().position();
    _fromSize = cam->orthographicSize();
    _elapsed = 0;
    _running = true;
    _halfInterpolated = false;
}

void MVTransitionCamera::FixedUpdate() {
    engine::Camera* cam = _cam.get();
    // If the camera is lost the move stalls and `_running` stays true.
    if (!_running || !cam) return;
    _elapsed += engine::Time::fixedDeltaTime();
    const float t = std::min(_elapsed / kSeconds, 1.0f);
    // Stays set after the end, until the next Transition clears it.
    if (t >= 0.5f) _halfInterpolated = true;
    const float p = _camPosCurve.Evaluate(t);
    const float s = _camSizeCurve.Evaluate(t);
    // Blends start to target by p: from y 0, a p of 0.5 gives 1007.5. The camera lands exactly on
    // the target only if the curves end at 1.
    cam->transform().set_position({_fromPosition.x + p * (kTarget.x - _fromPosition.x),
                                   _fromPosition.y + p * (kTarget.y - _fromPosition.y),
                                   _fromPosition.z + p * (kTarget.z - _fromPosition.z)});
    cam->set_orthographicSize(_fromSize + s * (kTargetSize - _fromSize));
    if (t >= 1) {
        _running = false;
        OnFinished();
    }
}

void MVTransitionCamera::OnFinished() {
    log.Info("The camera transition has finished");
}

}  // namespace morvella
