#pragma once
// A bundle of templates with their placements, and the spawner that creates them all where
// it stands: each at the spawner's placement applied to its position, turned by its own
// rotation plus the spawner's; its scale is not applied.
//
//   {"type": "PrefabBundle", "_prefabs": [{"target": "templates/levels/decor/Balloon",
//    "position": [2, 0, 0], "rotation": 15, "localScale": [1, 1, 1]}]}
//   {"type": "PrefabSpawner", "bundle": "settings/older/DecorBundle"}

#include <memory>
#include <vector>

#include "core/settings/MVSettingsAsset.h"
#include "engine/core/Math.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace morvella {

/// A 2D placement as a map: x' = a x + c y + tx, y' = b x + d y + ty.
struct PrefabMatrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    engine::Vector3 MultiplyPoint(engine::Vector3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z};
    }
};

struct PrefabInfo {
    PrefabInfo() = default;
    /// Measures the renderers of `target` (built hidden, then thrown away) into
    /// `renderingBounds`, which starts as an empty box at the origin.
    PrefabInfo(std::shared_ptr<engine::Template> target, engine::Vector3 position, float rotationDegrees,
               engine::Vector3 localScale);

    /// Translation `position`, rotation `rotation`, scale `localScale`.
    PrefabMatrix GetTransform() const;

    void Reflect(engine::Reflector& r);

    std::shared_ptr<engine::Template> target;
    engine::Vector3 position;
    /// Degrees about z.
    float rotation = 0;
    engine::Vector3 localScale{1, 1, 1};
    engine::Rect renderingBounds;
    // Nothing sets or reads it.
    engine::AssetRef previewSpriteMesh;
};

class PrefabBundle : public MVSettingsAsset {
public:
    const std::vector<PrefabInfo>& prefabs() const { return _prefabs; }
    void Reflect(engine::Reflector& r) override { r("_prefabs", _prefabs); }

    std::vector<PrefabInfo> _prefabs;
};

class PrefabSpawner : public engine::Component {
public:
    /// Nothing without a bundle; the instances have no parent.
    void Spawn();
    void Reflect(engine::Reflector& r) override;

    std::shared_ptr<PrefabBundle> bundle;
};

}  // namespace morvella
