/*
 * Blits the camera's picture from source to destination through the reflected material, handing a
 * null material on to Blit without a branch of its own.
 */
#include "devtools/PostEffect.h"

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(PostEffect);

void PostEffect::Reflect(engine::Reflector& r) {
    r("effect", _effect);
}

void PostEffect::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) {
    engine::Graphics::Blit(source, destination, _effect.get());
}

}  // namespace morvella
