/*
 * Reads one packed file into memory, opens it as a bundle and puts a texture decoded from it on a
 * sprite renderer. Each step that fails returns early and leaves the sprite as it was.
 * _loadedBundle links the two halves: LoadAndShow fills it, and Update acts on Space only while it
 * is set.
 */
#include "devtools/TestAssetBundle.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger kLog{"demo"};

}  // namespace

MV_REGISTER_COMPONENT(TestAssetBundle);

void TestAssetBundle::Reflect(engine::Reflector& r) {
    r("assetBundlePath", _assetBundlePath)("assetName", _assetName)("spRenderer", _spRenderer);
}

void TestAssetBundle::LoadAndShow() {
    // The two parts are joined as strings, so _assetBundlePath brings its own leading slash.
    // Joining them with the path operator would drop the folder, since on POSIX a path that starts
    // with a slash is absolute.
    const std::filesystem::path file = engine::Files::AssetFolder().string() + _assetBundlePath;
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing)) {
        kLog.Info("TestAssetBundle: no bundle at {} (the demo bundles are packed separately)", file.string());
        return;
    }
    engine::Bytes bytes;
    std::string error;
    if (!engine::Files::TryReadBytes(file, bytes, &error)) {
        kLog.Warning("TestAssetBundle: {} cannot be read: {}", file.string(), error);
        return;
    }
    _loadedBundle = engine::AssetBundle::TryCreate(file.filename().string(), std::move(bytes), {}, 0, error);
    if (!_loadedBundle) {
        kLog.Warning("TestAssetBundle: {} is no bundle: {}", file.string(), error);
        return;
    }
    engine::Bytes encoded;
    // From here on a failure returns without a log line, and the bundle stays loaded until Space.
    if (!_loadedBundle->Contains(_assetName) || !_loadedBundle->TryLoadAssetBytes(_assetName, encoded, error))
        return;
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::TryDecode(encoded);
    engine::SpriteRenderer* renderer = _spRenderer.get();
    if (!texture || !renderer) return;
    renderer->set_sprite(engine::Sprite::Create(texture, {}, {0.5f, 0.5f}));
}

void TestAssetBundle::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Space) || !_loadedBundle) return;
    _loadedBundle->Unload(false);
    // Dropping the pointer makes a second Space do nothing.
    _loadedBundle.reset();
}

}  // namespace morvella
