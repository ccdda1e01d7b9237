/*
 * Derives a box's size and centre from the camera's visible size, so that each edge can be shifted
 * on its own.
 */
#include "core/collisions/CameraSizeFitCollision.h"

#include "core/helpers/MVGlobalExtensions.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(CameraSizeFitCollision);

void CameraSizeFitCollision::FixedUpdate() {
    if (!targetCollider || !targetCamera) return;
    engine::Vector2 visible = MVGlobalExtensions::E_GetOrthographicRectSize(targetCamera.get());
    float w = visible.x, h = visible.y;
    // For a visible width of 10, left multiplier 1, right multiplier 2 and no bias, the width is
    // 10 * 3 * 0.5 = 15 and the offset 10 * 1 * 0.25 = 2.5, which puts the edges at -5 and 10.
    engine::Vector2 size{w * (multiplier.right + multiplier.left) * 0.5f + bias.right + bias.left,
                         h * (multiplier.top + multiplier.bottom) * 0.5f + bias.top + bias.bottom};
    engine::Vector2 offset{
        (bias.right - bias.left) * 0.5f + w * (multiplier.right - multiplier.left) * 0.25f,
        (bias.top - bias.bottom) * 0.5f + h * (multiplier.top - multiplier.bottom) * 0.25f};
    if (!(targetCollider->size() == size)) targetCollider->set_size(size);
    if (!(targetCollider->offset() == offset)) targetCollider->set_offset(offset);
}

}  // namespace morvella
