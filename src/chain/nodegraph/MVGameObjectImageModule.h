#pragma once
// How a node-graph object is tinted as a whole; the sprite module is the one kind.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class SpriteRenderer;
class Renderer;
}  // namespace engine

namespace morvella {

class MVGameObjectImageModule : public engine::Component {
public:
    virtual void SetColorAll(engine::Color color) {}
};

class MVGameObjectSpriteModule : public MVGameObjectImageModule {
public:
    /// Every sprite present takes the colour; the skinned meshes keep theirs.
    void SetColorAll(engine::Color color) override;

    void Reflect(engine::Reflector& r) override;

private:
    std::vector<engine::Ref<engine::SpriteRenderer>> _sprites;
    std::vector<engine::Ref<engine::Renderer>> _spriteMeshes;
};

}  // namespace morvella
