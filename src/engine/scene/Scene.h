#pragma once
// Scenes: named sets of root objects read from assets/scenes/<Name>.json, with the project
// path "Assets/Scenes/<Name>". Loaded in single or additive mode, at once or over frames with
// activation held back; unloaded over frames. `Scene` is a small value handle; it reads as
// invalid once its scene has been unloaded.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routines/PolledOperation.h"

namespace engine {

class SceneObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : _handle(handle) {}
    int handle() const { return _handle; }
    /// The scene exists (it may still be loading).
    bool IsValid() const;
    bool isLoaded() const;
    std::string name() const;
    std::string path() const;
    /// The scene's root objects in sibling order (destroyed-but-not-yet-freed ones included).
    std::vector<SceneObject*> GetRootObjects() const;
    int rootCount() const;
    bool operator==(const Scene&) const = default;

private:
    int _handle = 0;
};

/// A scene load or unload completing over frames. Progress stops at 0.9 while activation
/// is held back; activations complete in the order they were requested.
class AsyncOperation final : public PolledOperation {
public:
    bool Update() override { return !_isDone; }
    bool isDone() const { return _isDone; }
    float progress() const { return _progress; }
    bool allowSceneActivation() const { return _allowSceneActivation; }
    void set_allowSceneActivation(bool allow) { _allowSceneActivation = allow; }
    /// Called once when the operation is done (at once if it is done already).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    /// The scene loaded or unloaded (invalid when the name was unknown).
    Scene scene() const { return _scene; }
    /// False when the scene file was missing or malformed.
    bool succeeded() const { return _succeeded; }

private:
    friend class SceneStore;
    void Finish(bool succeeded);
    bool _isDone = false;
    float _progress = 0;
    bool _allowSceneActivation = true;
    bool _succeeded = true;
    Scene _scene;
    std::vector<std::function<void(AsyncOperation&)>> _completed;
};

class SceneManager {
public:
    /// Loads a scene at once (at the end of the frame when called inside one).
    /// Single mode first unloads every other scene, keeping objects marked DontDestroyOnLoad.
    /// The scene's objects wake in file order, each object's components in listed order.
    static Scene LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByPath(std::string_view path);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    /// Whether assets/scenes/<name>.json exists.
    static bool SceneExists(std::string_view name);
    /// "Assets/Scenes/<name>".
    static std::string PathOf(std::string_view name);

    /// Listener ids are for removal; listeners run in the order they were added.
    static int AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> listener);
    static void RemoveSceneLoaded(int id);
    static int AddSceneUnloaded(std::function<void(Scene)> listener);
    static void RemoveSceneUnloaded(int id);
    static int AddActiveSceneChanged(std::function<void(Scene previous, Scene next)> listener);
    static void RemoveActiveSceneChanged(int id);

    /// Moves a root object (and its children) into the scene that is kept across changes.
    static void DontDestroyOnLoad(SceneObject* object);
    /// Moves a root object into another loaded scene.
    static void MoveObjectToScene(SceneObject* object, Scene scene);
    /// Runs once after the first loaded scene's objects exist and before any of them wakes.
    static void AddBeforeFirstSceneHook(std::function<void()> hook);
};

}  // namespace engine
