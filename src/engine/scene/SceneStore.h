#pragma once
// Engine-private: the loaded scenes, their root lists, and scene operations over frames.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class SceneObject;

class SceneStore {
public:
    struct Record {
        int handle = 0;
        std::string name;
        std::string path;
        bool loaded = false;
        /// Single-mode loads leave it loaded (SceneKeeping::KeepOnSingleLoad).
        bool keptOnSingleLoad = false;
        std::vector<SceneObject*> roots;
    };

    explicit SceneStore(std::string sceneFolder);

    Record* Find(int handle);
    Record* FindByName(std::string_view name);
    Record* FindByPath(std::string_view path);
    const std::vector<std::unique_ptr<Record>>& records() const { return _records; }
    /// The scene of DontDestroyOnLoad objects (made on first use).
    Scene KeptScene();
    Scene active() const { return Scene(_activeHandle); }
    bool SetActive(Scene scene);

    void AddRoot(SceneObject* object);
    /// Moves an object and its children into `scene` (roots are the caller's business).
    void MoveSubtree(SceneObject* object, Scene scene);
    void RemoveRoot(SceneObject* object);

    Scene LoadNow(std::string_view name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> LoadAsync(std::string_view name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> UnloadAsync(Scene scene);
    /// Advances pending operations; called at the start of each frame.
    void Process();
    /// Loads asked for with LoadScene during the frame; called at its end.
    void RunDeferredLoads();

    std::string FileOf(std::string_view name) const;

    struct Listeners {
        std::vector<std::pair<int, std::function<void(Scene, LoadSceneMode)>>> loaded;
        std::vector<std::pair<int, std::function<void(Scene)>>> unloaded;
        std::vector<std::pair<int, std::function<void(Scene, Scene)>>> activeChanged;
        int nextId = 1;
    } listeners;
    std::vector<std::function<void()>> firstSceneHooks;

private:
    struct Pending {
        std::shared_ptr<AsyncOperation> operation;
        bool unload = false;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        int handle = 0;
        int requestFrame = 0;
        bool read = false;
        nlohmann::json document;
    };
    Record& NewRecord(std::string_view name);
    bool ReadFile(std::string_view name, nlohmann::json& document);
    /// Builds the objects, wakes them and tells the listeners.
    void Activate(Record& record, const nlohmann::json& document, LoadSceneMode mode);
    void UnloadOthers(int except);
    void Unload(Record& record);
    void NotifyLoaded(Scene scene, LoadSceneMode mode);

    std::string _sceneFolder;
    std::vector<std::unique_ptr<Record>> _records;
    std::vector<Pending> _pending;
    std::vector<std::pair<std::string, LoadSceneMode>> _deferredLoads;
    int _nextHandle = 1;
    int _activeHandle = 0;
    int _keptHandle = 0;
    bool _firstSceneDone = false;
};

}  // namespace engine
