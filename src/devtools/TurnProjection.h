#pragma once
// How the developer experiments show a turn in three dimensions on a transform that turns
// about z only: the z angle as its rotation, a turn about y of θ as its x scale times cos θ (a
// mirror at 180°, as the engine keeps a half turn), a turn about x as its y scale times cos.
// The components keep the angles themselves; this only draws them.

#include "engine/core/Math.h"
#include "engine/core/Quaternion.h"

namespace engine {
class Transform;
}

namespace morvella {

/// Shows `eulerDegrees` on `t`, whose unturned scale is `baseScale`.
void ShowTurn(engine::Transform& t, engine::Vector3 eulerDegrees, engine::Vector3 baseScale);
void ShowTurn(engine::Transform& t, const engine::Quaternion& turn, engine::Vector3 baseScale);

}  // namespace morvella
