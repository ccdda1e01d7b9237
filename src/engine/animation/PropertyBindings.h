#pragma once
// Property bindings shared by the animator and the legacy clip player: a transform's local
// position, rotation, scale and active flag, and a sprite renderer's colour and sprite.

#include <string_view>

#include "engine/animation/AnimationTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

namespace engine::detail {

/// Fills `out` for "position.x/y/z", "scale.x/y/z", "rotation" and "active"; false otherwise.
bool TransformProperty(Transform& t, std::string_view property, FloatProperty& out);

/// Sprite renderers' colour, alpha and sprite, bound without the renderer knowing of animation.
class SpriteRendererTarget final : public AnimationTarget {
public:
    explicit SpriteRendererTarget(SpriteRenderer& renderer) : _renderer(&renderer) {}
    bool BindFloat(std::string_view property, FloatProperty& out) override {
        float Color::*channel = property == "color.r"                          ? &Color::r
                                : property == "color.g"                        ? &Color::g
                                : property == "color.b"                        ? &Color::b
                                : property == "color.a" || property == "alpha" ? &Color::a
                                                                               : nullptr;
        if (!channel) return false;
        SpriteRenderer* r = _renderer;
        out = {[r, channel] { return r->color().*channel; },
               [r, channel](float v) {
                   Color c = r->color();
                   c.*channel = v;
                   r->set_color(c);
               }};
        return true;
    }
    bool BindAsset(std::string_view property, AssetProperty& out) override {
        if (property != "sprite") return false;
        SpriteRenderer* r = _renderer;
        out = {
            [r] { return r->sprite() ? r->sprite()->assetPath() : std::string(); },
            [r](const std::string& path) { r->set_sprite(path.empty() ? nullptr : Sprite::TryGet(path)); }};
        return true;
    }

private:
    SpriteRenderer* _renderer;
};

}  // namespace engine::detail
