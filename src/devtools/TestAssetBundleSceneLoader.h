#pragma once
// Development only: kept across scene changes, it loads `sceneName` in place of the loaded
// scenes when Space is pressed, logging "Load scene", then "Finished loading scene!" and the
// operation's type. "GlobalScene" stays loaded: the game cannot run without it.
//
//   {"type": "TestAssetBundleSceneLoader", "sceneName": "BundleDemo1"}

#include <string>
#include <typeinfo>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace morvella {

class TestAssetBundleSceneLoader : public engine::Component {
public:
    void LoadScene();
    /// "SceneLoadFromLoadedOperation" and the like: the type of `op` without its namespace.
    static std::string OperationTypeName(const std::type_info& type);

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine LoadSceneRoutine();

    std::string _assetBundleName = "globalscene";  // not read
    std::string _sceneName = "globalscene";
};

}  // namespace morvella
