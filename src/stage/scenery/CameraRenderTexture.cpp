/*
 * Filters a camera's finished image with a single blit from source to destination, using the
 * configured material.
 */
#include "stage/scenery/CameraRenderTexture.h"

#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void CameraRenderTexture::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) {
    // A null Mat is handed on as it is, so there is no separate branch for it.
    engine::Graphics::Blit(source, destination, Mat.get());
}

void CameraRenderTexture::Reflect(engine::Reflector& r) {
    r("Mat", Mat);
}

MV_REGISTER_COMPONENT(CameraRenderTexture);

}  // namespace morvella
