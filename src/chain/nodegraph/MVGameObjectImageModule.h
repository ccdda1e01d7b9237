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

/// Our sprites draw their shapes in their own colour, so a tint multiplies the colour each
/// sprite had when the module woke: white gives the art back, grey darkens it.
class MVGameObjectSpriteModule : public MVGameObjectImageModule {
public:
    /// Every sprite present takes the tint; the skinned meshes keep theirs.
    void SetColorAll(engine::Color color) override;

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    std::vector<engine::Color> _authored;
    std::vector<engine::Ref<engine::SpriteRenderer>> _sprites;
    std::vector<engine::Ref<engine::Renderer>> _spriteMeshes;
};

}  // namespace morvella
