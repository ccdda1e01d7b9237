#pragma once
// A sprite: a region of a texture with a pivot and a scale in pixels per world unit.
// Scene files name one by asset path:
//   "sprites/Hero"          the whole of sprites/Hero.png, pivot at the centre, 100 pixels per unit;
//   "sprites/Sheet#wheel"   the region "wheel" of the sheet sprites/Sheet.png, described by
//                           sprites/Sheet.json: {"pixelsPerUnit": 100, "sprites": [
//                             {"name": "wheel", "rect": [0, 0, 32, 32], "pivot": [0.5, 0.5]}]}
// or inline: {"texture": "sprites/Hero", "rect": [0, 0, 16, 16], "pivot": [0.5, 0], "pixelsPerUnit": 32}.
// `rect` is in texture pixels from the top-left; `pivot` is a fraction of the sprite from its
// bottom-left corner (0.5, 0.5 is the centre), the point that sits on the object's position.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/ReflectIO.h"

namespace engine {

class Texture2D;

class Sprite {
public:
    /// `rect` empty means the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, RectInt rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          std::string name = {});
    /// The sprite at an asset path (see above); cached; nullptr and a log line when missing.
    static std::shared_ptr<Sprite> TryGet(std::string_view path);

    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    const RectInt& rect() const { return _rect; }
    Vector2 pivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    const std::string& name() const { return _name; }
    /// Size in world units at scale 1.
    Vector2 worldSize() const { return {_rect.width / _pixelsPerUnit, _rect.height / _pixelsPerUnit}; }
    /// The asset path it was read from ("" when made in code or inline).
    const std::string& assetPath() const { return _assetPath; }

private:
    friend struct FieldIO<std::shared_ptr<Sprite>, void>;
    friend class SpriteLoader;
    std::shared_ptr<Texture2D> _texture;
    RectInt _rect;
    Vector2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = 100.0f;
    std::string _name;
    std::string _assetPath;
    std::int64_t _serial = 0;
};

template <>
struct FieldIO<std::shared_ptr<Sprite>, void> {
    static void Read(const nlohmann::json& j, std::shared_ptr<Sprite>& field, ReadContext& context);
    static void Write(nlohmann::json& j, const std::shared_ptr<Sprite>& field);
};

}  // namespace engine
