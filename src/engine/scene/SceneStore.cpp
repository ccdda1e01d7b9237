/*
 * Keeps a record for each scene and carries out loads and unloads: at once, put off while a frame
 * is running, or asynchronously. LoadNow, RunDeferredLoads and Process all lead to Activate, which
 * builds the objects with wakes held, settles the active scene, wakes the objects and tells the
 * listeners. Waiting requests share the `_pending` list, where a requestFrame of -1 marks a load
 * that belongs to RunDeferredLoads and is passed over by Process. Hooks and listeners may load or
 * unload scenes themselves, so records are found again by handle after such calls.
 */
#include "engine/scene/SceneStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ObjectStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneReader.h"

namespace engine {
namespace {
const Logger log{"scene"};
constexpr const char* kKeptSceneName = "DontDestroyOnLoad";
}  // namespace

SceneStore::SceneStore(std::string sceneFolder) : _sceneFolder(std::move(sceneFolder)) {}

SceneStore::Record* SceneStore::Find(int handle) {
    for (auto& r : _records)
        if (r->handle == handle) return r.get();
    return nullptr;
}

SceneStore::Record* SceneStore::FindByName(std::string_view name) {
    for (auto& r : _records)
        if (r->name == name && r->handle != _keptHandle) return r.get();
    return nullptr;
}

SceneStore::Record* SceneStore::FindByPath(std::string_view path) {
    for (auto& r : _records)
        if (r->path == path) return r.get();
    return nullptr;
}

std::string SceneStore::FileOf(std::string_view name) const {
    // A scene in a mounted bundle is read from there first.
    std::string mounted = Assets::MountedFile("scenes/" + std::string(name) + ".json");
    if (!mounted.empty()) return mounted;
    // With the folder "data/scenes", the name "Menu" gives "data/scenes/Menu.json".
    return (std::filesystem::path(_sceneFolder) / (std::string(name) + ".json")).string();
}

// The returned reference stays valid while `_records` grows, because each record is held by its
// own pointer; it ends when that record is erased. Handles count upwards and are not reused.
SceneStore::Record& SceneStore::NewRecord(std::string_view name) {
    auto record = std::make_unique<Record>();
    record->handle = _nextHandle++;
    record->name = std::string(name);
    record->path = name.empty() ? std::string() : SceneManager::PathOf(name);
    _records.push_back(std::move(record));
    return *_records.back();
}

// Made on first use, with handle 0 standing for not made yet. Its path is emptied because no scene
// file lies behind it.
Scene SceneStore::KeptScene() {
    if (!_keptHandle) {
        Record& r = NewRecord(kKeptSceneName);
        r.path.clear();
        r.loaded = true;
        _keptHandle = r.handle;
    }
    return Scene(_keptHandle);
}

// Refuses a scene that is unknown, not loaded yet, or the kept one. Choosing the scene that is
// already active succeeds without calling the listeners.
bool SceneStore::SetActive(Scene scene) {
    Record* r = Find(scene.handle());
    if (!r || !r->loaded || r->handle == _keptHandle) return false;
    Scene previous(_activeHandle);
    if (previous == scene) return true;
    _activeHandle = r->handle;
    // A copy is walked, so a listener may add or remove listeners during the call; the change
    // counts from the next notification.
    auto listenersNow = listeners.activeChanged;
    for (auto& [id, listener] : listenersNow) listener(previous, scene);
    return true;
}

void SceneStore::AddRoot(SceneObject* object) {
    Record* r = Find(object->scene().handle());
    // An object already listed is not added twice, so repeating the call does nothing.
    if (r && std::find(r->roots.begin(), r->roots.end(), object) == r->roots.end())
        r->roots.push_back(object);
}

// The record is found through the object's present scene, so this must run before the object is
// given another one.
void SceneStore::RemoveRoot(SceneObject* object) {
    if (Record* r = Find(object->scene().handle())) std::erase(r->roots, object);
}

void SceneStore::MoveSubtree(SceneObject* object, Scene scene) {
    object->transform().MoveSubtreeToScene(scene);
}

bool SceneStore::ReadFile(std::string_view name, nlohmann::json& document) {
    std::string file = FileOf(name);
    std::ifstream in(file);
    if (!in) {
        log.Error("scene '{}' not found ({})", name, file);
        return false;
    }
    try {
        document = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& ex) {
        log.Error("{}: malformed JSON: {}", file, ex.what());
        return false;
    }
    if (!document.is_object()) {
        log.Error("{}: a scene file must be a JSON object", file);
        return false;
    }
    return true;
}

// Builds the scene's objects and brings them to life. `record` must not be used once listeners or
// hooks have run, since they may unload the scene.
void SceneStore::Activate(Record& record, const nlohmann::json& document, LoadSceneMode mode) {
    ObjectStore& store = Engine::Current().objects();
    ReadContext context(FileOf(record.name));
    SceneReader reader(context);
    // Holding wakes keeps components from starting before the whole scene is built and its
    // references are resolved.
    store.HoldWakes();
    // Must come before the SetActive below, which refuses a scene that is not loaded.
    record.loaded = true;
    if (auto objects = document.find("objects"); objects != document.end() && objects->is_array()) {
        for (const auto& d : *objects) reader.Build(d, nullptr, Scene(record.handle));
    } else if (document.contains("objects")) {
        // Only a value of the wrong kind is an error; a file without "objects" gives an empty
        // scene.
        context.Error("'objects' must be an array");
    }
    static const std::vector<std::string_view> kSceneKeys = {"objects"};
    context.WarnUnknownKeys(document, kSceneKeys);
    reader.Finish();
    store.ReleaseWakes();
    const int handle = record.handle;
    // A single load takes over from what it kept loaded (a scene marked kept stays, not active).
    const Record* active = Find(_activeHandle);
    if (!active || _activeHandle == _keptHandle ||
        (mode == LoadSceneMode::Single && active->keptOnSingleLoad))
        SetActive(Scene(handle));
    if (!_firstSceneDone) {
        // Set before the hooks run, so a hook that loads another scene does not start them a
        // second time.
        _firstSceneDone = true;
        auto hooks = std::move(firstSceneHooks);
        firstSceneHooks.clear();
        for (auto& hook : hooks) hook();
        // A hook may have replaced this scene (a single load): its objects are gone unwoken.
        if (!Find(handle)) return;
    }
    SceneReader::Wake(reader.created());
    NotifyLoaded(Scene(handle), mode);
}

void SceneStore::NotifyLoaded(Scene scene, LoadSceneMode mode) {
    auto listenersNow = listeners.loaded;
    for (auto& [id, listener] : listenersNow) listener(scene, mode);
}

// Destroys the objects, drops the record, picks a new active scene and only then calls the
// listeners, which therefore find the scene already gone.
void SceneStore::Unload(Record& record) {
    int handle = record.handle;
    Engine::Current().objects().DestroyScene(handle);
    auto it =
        std::find_if(_records.begin(), _records.end(), [handle](auto& r) { return r->handle == handle; });
    if (it == _records.end()) return;
    // Keeps the record alive to the end of the method, as the caller's reference still points to
    // it.
    std::unique_ptr<Record> gone = std::move(*it);
    _records.erase(it);
    if (_activeHandle == handle) {
        // Cleared first, so the listeners get handle 0 as the previous scene. The first loaded
        // scene other than the kept one takes over; with none left, the active handle stays 0.
        _activeHandle = 0;
        for (auto& r : _records)
            if (r->loaded && r->handle != _keptHandle) {
                SetActive(Scene(r->handle));
                break;
            }
    }
    auto listenersNow = listeners.unloaded;
    for (auto& [id, listener] : listenersNow) listener(Scene(handle));
}

void SceneStore::UnloadOthers(int except) {
    // Handles are gathered first because Unload erases from `_records`, and its listeners may
    // unload further scenes; each one is looked up again before use. Records still waiting to load
    // are left alone.
    std::vector<int> handles;
    for (auto& r : _records)
        if (r->handle != _keptHandle && r->handle != except && r->loaded && !r->keptOnSingleLoad)
            handles.push_back(r->handle);
    for (int h : handles)
        if (Record* r = Find(h)) Unload(*r);
}

Scene SceneStore::LoadNow(std::string_view name, LoadSceneMode mode) {
    if (name.empty()) {
        // An empty scene made on demand (objects created before any scene exists).
        Record& r = NewRecord("Untitled");
        r.path.clear();  // not a scene of the project
        r.loaded = true;
        // Becomes active only when no scene is, and without calling the activeChanged listeners.
        if (!_activeHandle) _activeHandle = r.handle;
        return Scene(r.handle);
    }
    nlohmann::json document;
    // Read before anything is unloaded, so a missing or malformed file returns an invalid scene
    // and leaves the loaded ones in place.
    if (!ReadFile(name, document)) return {};
    // During a frame the caller gets a valid handle at once, but the objects are built only when
    // RunDeferredLoads activates the document read here.
    if (Engine::Current().inFrame()) {
        _deferredLoads.emplace_back(std::string(name), mode);
        Record& r = NewRecord(name);
        _pending.push_back(
            Pending{nullptr, false, std::string(name), mode, r.handle, -1, true, std::move(document)});
        return Scene(r.handle);
    }
    // The new record does not exist yet, so 0 is passed, which matches no scene.
    if (mode == LoadSceneMode::Single) UnloadOthers(0);
    Record& r = NewRecord(name);
    const int handle = r.handle;  // `r` may be gone after Activate (see the first-scene hooks)
    Activate(r, document, mode);
    return Scene(handle);
}

void SceneStore::RunDeferredLoads() {
    if (_deferredLoads.empty()) return;
    _deferredLoads.clear();
    // Deferred loads sit in _pending with requestFrame -1; carry them out now, in order.
    for (size_t i = 0; i < _pending.size();) {
        if (_pending[i].requestFrame != -1) {
            ++i;
            continue;
        }
        // Moved out and erased before it is carried out, since activation can run code that adds
        // to `_pending`. The index stays put because the next entry slides into its place.
        Pending p = std::move(_pending[i]);
        _pending.erase(_pending.begin() + static_cast<long>(i));
        if (p.mode == LoadSceneMode::Single) UnloadOthers(p.handle);
        if (Record* r = Find(p.handle)) Activate(*r, p.document, p.mode);
    }
}

// The file is not opened here. If it cannot be read, Process finishes the operation with false and
// removes the record made now.
std::shared_ptr<AsyncOperation> SceneStore::LoadAsync(std::string_view name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    Record& r = NewRecord(name);
    operation->_scene = Scene(r.handle);
    _pending.push_back(Pending{operation,
                               false,
                               std::string(name),
                               mode,
                               r.handle,
                               Engine::Current().clock().frameCount,
                               false,
                               {}});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneStore::UnloadAsync(Scene scene) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->_scene = scene;
    Record* r = Find(scene.handle());
    if (!r || scene.handle() == _keptHandle) {
        log.Warning("cannot unload a scene that is not loaded");
        // A refused unload finishes at once, without waiting for Process.
        operation->Finish(false);
        return operation;
    }
    _pending.push_back(Pending{operation,
                               true,
                               r->name,
                               LoadSceneMode::Additive,
                               r->handle,
                               Engine::Current().clock().frameCount,
                               false,
                               {}});
    return operation;
}

void SceneStore::Process() {
    int frame = Engine::Current().clock().frameCount;
    // Reading happens a frame after the request; activation then follows request order:
    // a load whose activation is held keeps every later load waiting.
    bool blocked = false;
    for (size_t i = 0; i < _pending.size();) {
        Pending& p = _pending[i];
        // A request made in frame 10 is first handled when the frame count reaches 11.
        if (p.requestFrame == -1 || p.requestFrame >= frame) {
            ++i;
            continue;
        }
        if (p.unload) {
            // An unload also keeps its place in line: one asked for after a held load waits until
            // that load has been activated.
            if (blocked) {
                ++i;
                continue;
            }
            // Copied out first, because erasing the entry ends the reference `p`.
            auto operation = p.operation;
            int handle = p.handle;
            _pending.erase(_pending.begin() + static_cast<long>(i));
            // The scene may have gone since the request, for instance through a single load; the
            // operation still finishes with true.
            if (Record* r = Find(handle)) Unload(*r);
            operation->Finish(true);
            continue;
        }
        if (!p.read) {
            // Marked so that a held load reads its file only once. Loads waiting behind a held one
            // are still read, and only their activation is put off.
            p.read = true;
            if (!ReadFile(p.name, p.document)) {
                auto operation = p.operation;
                int handle = p.handle;
                _pending.erase(_pending.begin() + static_cast<long>(i));
                std::erase_if(_records, [handle](auto& r) { return r->handle == handle; });
                operation->Finish(false);
                continue;
            }
            // Stays at 0.9 while the document is read but activation is still held or waiting its
            // turn.
            p.operation->_progress = 0.9f;
        }
        if (blocked || !p.operation->allowSceneActivation()) {
            blocked = true;
            ++i;
            continue;
        }
        // Taken out of the list before activation, as hooks and listeners may add requests and
        // move the entries in memory.
        Pending done = std::move(p);
        _pending.erase(_pending.begin() + static_cast<long>(i));
        if (done.mode == LoadSceneMode::Single) UnloadOthers(done.handle);
        if (Record* r = Find(done.handle)) Activate(*r, done.document, done.mode);
        done.operation->_progress = 1.0f;
        done.operation->Finish(true);
    }
}

}  // namespace engine
