#include "stage/levels/StartingAttitude.h"

#include "engine/core/Random.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(StartingAttitude);

void StartingAttitude::Reflect(engine::Reflector& r) {
    r("angleRange", angleRange)("_randomFlip", _randomFlip)("_flipBy", _flipBy);
}

void StartingAttitude::Start() {
    const float angle = angleRange.random();
    const bool flipped = _randomFlip && engine::Random::value() > 0.5f;
    const float y = flipped && _flipBy == FlipBy::Rotation ? 180.0f : 0.0f;
    const float x = flipped && _flipBy == FlipBy::Scale ? -1.0f : 1.0f;
    // World rotation (0, y, angle) and local scale (x, 1, 1), any earlier scale replaced: the
    // turn is made locally, then the parent's turn is taken off it.
    engine::Transform& t = transform();
    t.SetLocalEulerAnglesAndScale({0, y, angle}, {x, 1, 1});
    t.set_rotation(t.localRotation());
}

}  // namespace morvella
