#pragma once
// Development only: loads one bundle file of the read-only asset folder, takes a texture from
// it and shows it whole on a sprite, pivot at its centre. Space unloads the bundle; the
// texture already taken stays on the sprite.
//
//   {"type": "TestAssetBundle", "assetBundlePath": "/DemoBundles/Linux/demo_texture",
//    "assetName": "sprites/devtools/BundleTexture", "spRenderer": "Picture"}

#include <memory>
#include <string>

#include "engine/platform/AssetBundle.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace morvella {

class TestAssetBundle : public engine::Component {
public:
    const std::shared_ptr<engine::AssetBundle>& loadedBundle() const { return _loadedBundle; }
    /// Loads the bundle and shows the texture; what Start does.
    void LoadAndShow();

    void set_assetBundlePath(std::string path) { _assetBundlePath = std::move(path); }
    void set_assetName(std::string name) { _assetName = std::move(name); }
    void set_spRenderer(engine::SpriteRenderer* renderer) { _spRenderer = renderer; }
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override { LoadAndShow(); }
    void Update() override;

private:
    std::string _assetBundlePath = "/AssetBundles";
    std::string _assetName;
    engine::Ref<engine::SpriteRenderer> _spRenderer;
    std::shared_ptr<engine::AssetBundle> _loadedBundle;
};

}  // namespace morvella
