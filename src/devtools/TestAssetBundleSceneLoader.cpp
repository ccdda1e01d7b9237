/*
 * Swaps the loaded scenes for _sceneName in one routine, started by Space or by a call to
 * LoadScene. The order matters: it notes the names of the scenes to drop, loads the new scene
 * beside them, makes it active, and only then unloads the noted ones. A load that is refused
 * therefore leaves the old scenes in place.
 */
#include "devtools/TestAssetBundleSceneLoader.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/bundles/ABLSceneLoader.h"

namespace morvella {
namespace {

const engine::Logger kLog{"demo"};
constexpr const char* kGlobalScene = "GlobalScene";

}  // namespace

MV_REGISTER_COMPONENT(TestAssetBundleSceneLoader);
MV_REGISTER_METHOD(TestAssetBundleSceneLoader, LoadScene);

void TestAssetBundleSceneLoader::Reflect(engine::Reflector& r) {
    r("assetBundleName", _assetBundleName)("sceneName", _sceneName);
}

std::string TestAssetBundleSceneLoader::OperationTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so the pointer frees it with std::free. On
    // failure the raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                 std::free);
    std::string name = status == 0 && plain ? plain.get() : type.name();
    // For "ABL::SceneLoadFromLoadedOperation" the last "::" is at 3, so the name is cut from 5 on.
    const size_t last = name.rfind("::");
    return last == std::string::npos ? name : name.substr(last + 2);
}

void TestAssetBundleSceneLoader::Start() {
    // Only an object without a parent is kept here; a child stays in its scene.
    if (!transform().parent()) engine::SceneManager::DontDestroyOnLoad(sceneObject());
}

void TestAssetBundleSceneLoader::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) LoadScene();
}

void TestAssetBundleSceneLoader::LoadScene() {
    StartRoutine(LoadSceneRoutine());
}

engine::Routine TestAssetBundleSceneLoader::LoadSceneRoutine() {
    kLog.Info("Load scene");
    // A single load that keeps "GlobalScene": the scene comes in beside the others, then every
    // other scene but the global one and the kept objects' goes.
    std::vector<std::string> others;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        const engine::Scene scene = engine::SceneManager::GetSceneAt(i);
        // The scene that holds this object is left out, so the routine never asks to unload the
        // scene it runs in.
        if (scene.name() != kGlobalScene && scene != sceneObject()->scene()) others.push_back(scene.name());
    }
    std::shared_ptr<ABL::SceneLoadOperation> op;
    if (!ABL::ABLSceneLoader::TryLoadScene(_sceneName, op, engine::LoadSceneMode::Additive)) co_return;
    const ABL::SceneLoadOperation* loading = op.get();
    // The lambda holds a bare pointer; op lives in the routine's frame and keeps the operation
    // alive across the wait.
    co_await engine::WaitUntil([loading] { return loading->isDone(); });
    if (engine::Scene loaded = engine::SceneManager::GetSceneByName(_sceneName); loaded.IsValid())
        engine::SceneManager::SetActiveScene(loaded);
    for (const std::string& other : others) {
        // Unloading goes by name, so an older scene with the new one's name is skipped to avoid
        // hitting the new one.
        if (other == _sceneName) continue;
        std::shared_ptr<ABL::SceneLoadOperation> unloading;
        ABL::ABLSceneLoader::TryUnloadScene(other, unloading);
    }
    const ABL::SceneLoadOperation& done = *loading;
    // The unloads are not waited for, so this line may be logged before they end.
    kLog.Info("Finished loading scene! {}", OperationTypeName(typeid(done)));
}

}  // namespace morvella
