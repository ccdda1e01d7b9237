/*
 * Records each sprite's colour on waking and computes tints from that record.
 */
#include "chain/nodegraph/MVGameObjectImageModule.h"

#include "engine/render/Render.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void MVGameObjectSpriteModule::Awake() {
    _authored.clear();
    // A missing sprite still adds a white entry, so an index means the same sprite in both lists.
    for (const auto& sprite : _sprites)
        _authored.push_back(sprite ? sprite->color() : engine::Color{1, 1, 1, 1});
}

void MVGameObjectSpriteModule::SetColorAll(engine::Color color) {
    for (size_t i = 0; i < _sprites.size(); ++i) {
        engine::SpriteRenderer* s = _sprites[i].get();
        if (!s) continue;
        // Starting from the recorded colour keeps repeated tints from piling up: red 0.8 under a
        // 0.5 tint gives 0.4 each time.
        const engine::Color base = i < _authored.size() ? _authored[i] : engine::Color{1, 1, 1, 1};
        s->set_color({base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a});
    }
}

void MVGameObjectSpriteModule::Reflect(engine::Reflector& r) {
    r("_sprites", _sprites)("_spriteMeshes", _spriteMeshes);
}

MV_REGISTER_COMPONENT(MVGameObjectSpriteModule);

}  // namespace morvella
