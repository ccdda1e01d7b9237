#pragma once
// A texture (a photo, a video frame, a render texture) filling its rectangle; `_uvRect` picks
// the part shown (fractions from the texture's top-left corner). Without a texture it is a
// plain colour.
//
//   {"type": "RawImage", "_texture": "photos/Sample", "_uvRect": [0, 0, 1, 1]}

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void set_texture(std::shared_ptr<Texture> texture) { _texture = std::move(texture); }
    Rect uvRect() const { return _uvRect; }
    void set_uvRect(Rect uv) { _uvRect = uv; }

    void Reflect(Reflector& r) override;
    void Paint(UIPainter& painter, const Rect& area) override;

private:
    std::shared_ptr<Texture> _texture;
    std::string _texturePath;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine
