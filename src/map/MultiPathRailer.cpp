/*
 * Merges both railers' values into one shared property block per frame and applies it once, after
 * both have written. A missing railer is skipped; without a renderer nothing is written.
 */
#include "map/MultiPathRailer.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(MultiPathRailer);

void MultiPathRailer::Reflect(engine::Reflector& r) {
    r("renderer", _renderer)("back", _back)("front", _front);
}

void MultiPathRailer::Update() {
    engine::Renderer* renderer = _renderer.get();
    if (!renderer) return;
    if (BasePathRailer* b = _back.get()) b->SetMaterialPropertyBlock(_mpb);
    if (BasePathRailer* f = _front.get()) f->SetMaterialPropertyBlock(_mpb);
    renderer->SetPropertyBlock(_mpb);
}

}  // namespace morvella
