#pragma once
// The scene loader every scene load and unload goes through. Requests return a polled
// operation at once and register it; the component on the persistent "ABL" object polls every
// registered operation once per frame and logs how each one ended. Its state is shared by all
// instances and lasts the whole run; only one instance polls.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "startup/bundles/SceneLoadOperation.h"

namespace morvella::ABL {

enum class SceneLoadingStatus { Successed = 0, ErrorOccured = 1, HasNeverTried = 2 };

class ABLSceneLoader : public engine::Component {
public:
    /// Starts a load; false with `op` null when no operation could be made.
    static bool TryLoadScene(const std::string& sceneName, std::shared_ptr<SceneLoadOperation>& op,
                             engine::LoadSceneMode mode = engine::LoadSceneMode::Single);
    /// Starts an unload; false with `op` null when no scene of that name is loaded or loading.
    static bool TryUnloadScene(const std::string& sceneName, std::shared_ptr<SceneLoadOperation>& op);
    static SceneLoadingStatus CheckSceneLoadingStatus(std::string_view sceneName);
    static void Initialize(bool allowAssetBundle);

    static bool allowAssetBundle();
    static void set_allowAssetBundle(bool allow);
    /// A scene whose bundle is not loaded may still load from assets/scenes.
    static bool allowFallbackBuildSettings();
    static void set_allowFallbackBuildSettings(bool allow);
    /// When not empty, the one bundle that holds every scene.
    static const std::string& sceneAssetBundleName();
    static void set_sceneAssetBundleName(std::string name);
    /// When not empty, put in front of every scene bundle name.
    static const std::string& sceneAssetBundlePrefix();
    static void set_sceneAssetBundlePrefix(std::string prefix);
    /// The bundle name of a scene (not yet lower-cased).
    static std::string SolveAssetBundleName(const std::string& sceneName);

    /// Scenes whose load ended well, and scenes whose load ended otherwise (never cleared).
    static const std::vector<std::string>& loadedScenes();
    static const std::vector<std::string>& errorSceneNames();
    /// Operations registered and not yet seen finished by a poll.
    static int inProgressCount();

protected:
    void Update() override;
};

}  // namespace morvella::ABL
