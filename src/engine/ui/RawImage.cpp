/*
 * Draws one textured quad and, when its fields are read in, turns the stored path into the texture
 * it draws.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture2D.h"
#include "engine/scene/Asset.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/UIPainter.h"

namespace engine {

MV_REGISTER_COMPONENT(RawImage);

void RawImage::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r("_texture", _texturePath)("_uvRect", _uvRect);
    // With an empty path a texture set from code stays in place.
    if (r.reading() && !_texturePath.empty()) _texture = Assets::Get<Texture2D>(_texturePath);
}

void RawImage::Paint(UIPainter& painter, const Rect& area) {
    painter.Quad(area, drawColor(), _texture.get(), _uvRect);
}

}  // namespace engine
