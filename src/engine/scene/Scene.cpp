/*
 * Answers queries on scene handles and passes loading, unloading and activation on to the current
 * engine's SceneStore. A Scene holds just an integer, so its getters look the record up anew on
 * each call and fall back to false, zero or an empty value when there is none. Listener lists,
 * first-scene hooks and the kept scene also live in that store, which makes them shared by all
 * callers. An AsyncOperation holds its callbacks until Finish runs them.
 */
#include "engine/scene/Scene.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/scene/SceneKeeping.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneStore.h"

namespace engine {
namespace {

SceneStore& Store() {
    return Engine::Current().scenes();
}

template <class List, class F>
int AddListener(List& list, F listener) {
    // The three listener lists draw ids from one counter, so an id handed out for one list does
    // not turn up in another, and removing it from the wrong list does nothing.
    int id = Store().listeners.nextId++;
    list.emplace_back(id, std::move(listener));
    return id;
}

template <class List>
void RemoveListener(List& list, int id) {
    std::erase_if(list, [id](auto& entry) { return entry.first == id; });
}

}  // namespace

bool Scene::IsValid() const {
    // Handle 0 is what a default-constructed Scene carries, so it is rejected without a lookup.
    return _handle != 0 && Store().Find(_handle) != nullptr;
}

bool Scene::isLoaded() const {
    auto* r = Store().Find(_handle);
    return r && r->loaded;
}

std::string Scene::name() const {
    auto* r = Store().Find(_handle);
    return r ? r->name : std::string();
}

std::string Scene::path() const {
    auto* r = Store().Find(_handle);
    return r ? r->path : std::string();
}

// Returns a copy of the root list, so a caller can move or reparent roots while looping over the
// result.
std::vector<SceneObject*> Scene::GetRootObjects() const {
    auto* r = Store().Find(_handle);
    return r ? r->roots : std::vector<SceneObject*>();
}

int Scene::rootCount() const {
    auto* r = Store().Find(_handle);
    return r ? static_cast<int>(r->roots.size()) : 0;
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (_isDone)
        callback(*this);
    else
        _completed.push_back(std::move(callback));
}

// The state is set before the callbacks run, so they see the final result, and one that registers
// another callback has it called at once. The list is moved out first, which keeps the loop clear
// of changes to _completed. On failure the progress stays where it was.
void AsyncOperation::Finish(bool succeeded) {
    _succeeded = succeeded;
    _isDone = true;
    if (succeeded) _progress = 1.0f;
    auto callbacks = std::move(_completed);
    _completed.clear();
    for (auto& callback : callbacks) callback(*this);
}

Scene SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return Store().LoadNow(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return Store().LoadAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    return Store().UnloadAsync(scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    return Store().UnloadAsync(GetSceneByName(name));
}

Scene SceneManager::GetActiveScene() {
    return Store().active();
}

bool SceneManager::SetActiveScene(Scene scene) {
    return Store().SetActive(scene);
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    auto* r = Store().FindByName(name);
    return r ? Scene(r->handle) : Scene();
}

Scene SceneManager::GetSceneByPath(std::string_view path) {
    auto* r = Store().FindByPath(path);
    return r ? Scene(r->handle) : Scene();
}

// The kept scene is left out here and in GetSceneAt, so indices from 0 to sceneCount() - 1 match
// up between the two.
int SceneManager::sceneCount() {
    int count = 0;
    Scene kept = Store().KeptScene();
    for (auto& r : Store().records())
        if (r->handle != kept.handle()) ++count;
    return count;
}

Scene SceneManager::GetSceneAt(int index) {
    Scene kept = Store().KeptScene();
    for (auto& r : Store().records())
        if (r->handle != kept.handle() && index-- == 0) return Scene(r->handle);
    return {};
}

bool SceneManager::SceneExists(std::string_view name) {
    return std::filesystem::exists(Store().FileOf(name));
}

std::string SceneManager::PathOf(std::string_view name) {
    return "Assets/Scenes/" + std::string(name);
}

int SceneManager::AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> listener) {
    return AddListener(Store().listeners.loaded, std::move(listener));
}
void SceneManager::RemoveSceneLoaded(int id) {
    RemoveListener(Store().listeners.loaded, id);
}
int SceneManager::AddSceneUnloaded(std::function<void(Scene)> listener) {
    return AddListener(Store().listeners.unloaded, std::move(listener));
}
void SceneManager::RemoveSceneUnloaded(int id) {
    RemoveListener(Store().listeners.unloaded, id);
}
int SceneManager::AddActiveSceneChanged(std::function<void(Scene, Scene)> listener) {
    return AddListener(Store().listeners.activeChanged, std::move(listener));
}
void SceneManager::RemoveActiveSceneChanged(int id) {
    RemoveListener(Store().listeners.activeChanged, id);
}

void SceneKeeping::KeepOnSingleLoad(Scene scene, bool keep) {
    if (auto* r = Store().Find(scene.handle())) r->keptOnSingleLoad = keep;
}
bool SceneKeeping::IsKeptOnSingleLoad(Scene scene) {
    auto* r = Store().Find(scene.handle());
    return r && r->keptOnSingleLoad;
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // MoveObjectToScene ignores an object that has a parent, so the topmost ancestor is moved and
    // the whole hierarchy goes with it.
    SceneObject* root = object->transform().root()->sceneObject();
    MoveObjectToScene(root, Store().KeptScene());
}

void SceneManager::MoveObjectToScene(SceneObject* object, Scene scene) {
    if (!object || object->transform().parent() || !scene.IsValid()) return;
    SceneStore& store = Store();
    // Only MoveSubtree is given the target scene, so the object leaves the root list before that
    // call and is added again after it.
    store.RemoveRoot(object);
    store.MoveSubtree(object, scene);
    store.AddRoot(object);
}

void SceneManager::AddBeforeFirstSceneHook(std::function<void()> hook) {
    Store().firstSceneHooks.push_back(std::move(hook));
}

}  // namespace engine
