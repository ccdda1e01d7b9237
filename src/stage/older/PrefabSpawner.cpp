/*
 * Builds placed copies of a bundle's templates and, for an entry made through the full
 * constructor, measures the room its template takes. Spawn walks the bundle and instantiates each
 * entry relative to the spawner; it uses neither the measured bounds nor the matrix from
 * GetTransform.
 */
#include "stage/older/PrefabSpawner.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/Renderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

engine::Rect Encapsulate(const engine::Rect& a, const engine::Rect& b) {
    return engine::Rect::MinMax(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                                std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
}

}  // namespace

PrefabInfo::PrefabInfo(std::shared_ptr<engine::Template> target, engine::Vector3 position,
                       float rotationDegrees, engine::Vector3 localScale)
    : target(std::move(target)), position(position), rotation(rotationDegrees), localScale(localScale) {
    // The parameter has been moved from, so the member is read; without a template the bounds keep
    // their starting value.
    if (!this->target) return;
    // An inactive holder keeps the instance from waking, so measuring runs none of its code.
    engine::SceneObject* holder = engine::SceneObject::Create("PrefabInfo bounds");
    holder->SetActive(false);
    if (engine::SceneObject* instance = engine::Instantiate(this->target, &holder->transform())) {
        // `true` asks for inactive objects too, which all of these are under the holder.
        for (engine::Renderer* renderer : instance->GetComponentsInChildren<engine::Renderer>(true)) {
            engine::Rect bounds;
            // The box grows from the origin, so a single renderer spanning 2 to 3 in x gives 0 to
            // 3.
            if (renderer->TryGetBounds(bounds)) renderingBounds = Encapsulate(renderingBounds, bounds);
        }
    }
    engine::DestroyImmediate(holder);
}

// Scale acts first, then rotation, then translation. With rotation 90, scale (2, 1) and position
// (5, 0), the point (1, 0) becomes (0, 2) and ends at (5, 2).
PrefabMatrix PrefabInfo::GetTransform() const {
    const float r = rotation * engine::kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * localScale.x, sn * localScale.x, -sn * localScale.y,
            cs * localScale.y, position.x,        position.y};
}

void PrefabInfo::Reflect(engine::Reflector& r) {
    r("target", target)("position", position)("rotation", rotation)("localScale", localScale);
    r("renderingBounds", renderingBounds)("previewSpriteMesh", previewSpriteMesh);
}

void PrefabSpawner::Reflect(engine::Reflector& r) {
    r("bundle", bundle);
}

// Keeps no record of what it made, so a second call adds a second set.
void PrefabSpawner::Spawn() {
    if (!bundle) return;
    for (const PrefabInfo& info : bundle->prefabs()) {
        if (!info.target) continue;
        engine::Instantiate(info.target, transform().TransformPoint(info.position),
                            info.rotation + transform().rotation());
    }
}

MV_REGISTER_ASSET(PrefabBundle);
MV_REGISTER_COMPONENT(PrefabSpawner);
MV_REGISTER_METHOD(PrefabSpawner, Spawn);

}  // namespace morvella
