/*
 * Draws four arrows from its object's position in each update, three in fixed directions and one
 * that turns with game time.
 */
#include "devtools/DebugArrowDemo.h"

#include <cmath>

#include "devtools/DebugExtention.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(DebugArrowDemo);

void DebugArrowDemo::Update() {
    const engine::Vector3 at = sceneObject()->transform().position();
    // The arrows all lie in the xy plane, so the z axis serves as the normal for each.
    const engine::Vector3 out{0, 0, 1};
    struct Arrow {
        float dx, dy, headSize;
        engine::Color color;
    };
    // The directions have unit length, so `_length` alone sets how long the arrows are.
    const Arrow fan[] = {
        {1, 0, 0.3f, {1, 0.3f, 0.3f, 1}},
        {0, 1, 0.15f, {0.3f, 1, 0.4f, 1}},
        {-1, 0, -0.3f, {0.4f, 0.6f, 1, 1}},
    };
    for (const Arrow& a : fan)
        DebugExtention::DrawArrow(at, at + engine::Vector3{a.dx, a.dy} * _length, out, a.color, a.headSize);
    // Seconds are used directly as radians and the sine is negated, so with y up the arrow turns
    // clockwise, once in about 6.28 seconds.
    const float angle = engine::Time::time();
    DebugExtention::DrawArrow(at, at + engine::Vector3{std::cos(angle), -std::sin(angle)} * _length, out,
                              engine::Color::white(), 0.3f);
}

}  // namespace morvella
