#pragma once
// Passes its camera's picture on through a material: without shaders that is the material's
// tint ("_Color") and its "_MainTex" offset. A developer scene's way to see an effect pass.
//
//   {"type": "PostEffect", "effect": "materials/dev/Tint"}

#include <memory>

#include "engine/render/CameraImageEffect.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace morvella {

class PostEffect : public engine::Component, public engine::ICameraImageEffect {
public:
    const std::shared_ptr<engine::Material>& effect() const { return _effect; }
    void set_effect(std::shared_ptr<engine::Material> material) { _effect = std::move(material); }

    /// Without a material the picture passes unchanged.
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) override;

    void Reflect(engine::Reflector& r) override;

private:
    std::shared_ptr<engine::Material> _effect;
};

}  // namespace morvella
