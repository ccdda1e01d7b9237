#pragma once
// Draws its camera's picture through a material (tint and texture offset) in the camera's
// place. Without a material the picture is copied as it is.
//
//   {"type": "CameraRenderTexture", "Mat": "materials/stage/Tint"}

#include <memory>

#include "engine/render/CameraImageEffect.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace morvella {

class CameraRenderTexture : public engine::Component, public engine::ICameraImageEffect {
public:
    void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) override;
    void Reflect(engine::Reflector& r) override;

    std::shared_ptr<engine::Material> Mat;
};

}  // namespace morvella
