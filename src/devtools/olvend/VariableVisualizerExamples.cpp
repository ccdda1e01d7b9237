/*
 * Each Update moves the object by noise, adds a noise turn to the kept rotation, shows it through
 * ShowTurn, and then copies the results into the fields that Reflect offers. The rotation is kept
 * outside Reflect and read through its accessor.
 */
#include "devtools/olvend/VariableVisualizerExamples.h"

#include "devtools/TurnProjection.h"
#include "engine/core/Application.h"
#include "engine/core/Noise.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella::Olvend::VariableVisualizer {
namespace {

const bool kRegistered =
    (engine::TypeRegistry::RegisterComponent<Examples>("VariableVisualizerExamples"), true);

float Wander(float offset, float scale) {
    return scale * (engine::Noise::Perlin(offset, engine::Time::time()) - 0.5f);
}

}  // namespace

void Examples::Reflect(engine::Reflector& r) {
    r("fps", _fps)("positionX", _positionX)("positionXY", _positionXY)("position", _position)("color",
                                                                                              _color);
}

void Examples::Start() {
    (void)kRegistered;
    engine::Application::set_runInBackground(true);
    _baseScale = transform().localScale();
}

void Examples::Update() {
    engine::Transform& t = transform();
    t.set_localPosition(t.localPosition() +
                        engine::Vector3{Wander(0, 0.1f), Wander(0.3f, 0.1f), Wander(0.7f, 0.1f)});
    _rotation =
        _rotation * engine::Quaternion::Euler({Wander(0.8f, 30), Wander(0.46f, 30), Wander(0.2f, 30)});
    ShowTurn(t, _rotation, _baseScale);
    const float dt = engine::Time::deltaTime();
    // A frame of zero length would divide by zero, so it counts as 0. The cast drops the fraction:
    // 0.016 s is 62.5, shown as 62.
    _fps = dt > 0 ? static_cast<int>(1 / dt) : 0;
    _position = t.localPosition();
    _positionX = _position.x;
    _positionXY = {_position.x, _position.y};
}

}  // namespace morvella::Olvend::VariableVisualizer
