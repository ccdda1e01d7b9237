/*
 * Flattens a turn in three dimensions into a z rotation and a scale.
 */
#include "devtools/TurnProjection.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace morvella {

void ShowTurn(engine::Transform& t, engine::Vector3 e, engine::Vector3 baseScale) {
    t.set_localRotation(e.z);
    // Scaling starts from baseScale, not the current scale, so repeated calls do not add up. A y
    // turn of 60° halves the x scale.
    t.set_localScale({baseScale.x * std::cos(e.y * engine::kDeg2Rad),
                      baseScale.y * std::cos(e.x * engine::kDeg2Rad), baseScale.z});
}

void ShowTurn(engine::Transform& t, const engine::Quaternion& turn, engine::Vector3 baseScale) {
    ShowTurn(t, turn.eulerAngles(), baseScale);
}

}  // namespace morvella
