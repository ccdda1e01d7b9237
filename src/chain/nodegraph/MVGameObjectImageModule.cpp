#include "chain/nodegraph/MVGameObjectImageModule.h"

#include "engine/render/Render.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void MVGameObjectSpriteModule::SetColorAll(engine::Color color) {
    for (const auto& sprite : _sprites)
        if (engine::SpriteRenderer* s = sprite.get()) s->set_color(color);
}

void MVGameObjectSpriteModule::Reflect(engine::Reflector& r) {
    r("_sprites", _sprites)("_spriteMeshes", _spriteMeshes);
}

MV_REGISTER_COMPONENT(MVGameObjectSpriteModule);

}  // namespace morvella
