/*
 * Resolves a scene name to a record and passes control from the current area to the next through
 * their exit and enter hooks. The current area and its name are the state that decides between
 * entering, re-entering and ignoring a request.
 */
#include "chain/MVSceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"chain"};

}  // namespace

void MVSceneManager::ChangeScene(const std::string& name, bool canReenterScene) {
    if (IsLoaded(name)) return;
    // Must come before the comparison below: after an exit the current name is empty too, so an
    // empty request would otherwise count as a re-entry.
    if (name.empty()) {
        ExitCurrentScene();
        return;
    }
    if (name == _currentSceneName) {
        if (canReenterScene) ReenterCurrentScene();
        return;
    }
    const Record* record = GetSceneRecord(name);
    if (!record) {
        log.Warning("[{}]という名前のシーンは登録されていません。", name);
        return;
    }
    if (MVScene* current = _currentScene.get()) current->OnExitScene();
    MVScene* next = record->scene.get();
    if (!next) return;
    next->OnEnterScene();
    // Set only after OnEnterScene, so code running inside that hook still reads the previous area
    // and name.
    _currentScene.Reset(next);
    _currentSceneName = record->name;
}

bool MVSceneManager::IsLoaded(const std::string& name) const {
    for (const Record& record : _loadedScenes)
        if (record.name == name) return true;
    return false;
}

// The result points into `_records`, so it holds only until that vector changes.
const MVSceneManager::Record* MVSceneManager::GetSceneRecord(const std::string& name) const {
    for (const Record& record : _records)
        if (record.name == name) return &record;
    return nullptr;
}

void MVSceneManager::ExitCurrentScene() {
    if (MVScene* current = _currentScene.get()) current->OnExitScene();
    // With the name gone, a later request for the same area enters it instead of being taken as a
    // re-entry.
    _currentSceneName.clear();
}

void MVSceneManager::ReenterCurrentScene() {
    if (MVScene* current = _currentScene.get()) current->OnReenterScene();
}

void MVSceneManager::Reflect(engine::Reflector& r) {
    r("records", _records)("initSceneName", _initSceneName);
}

void MVSceneManager::Awake() {
    _loadedScenes.clear();
    ChangeScene(_initSceneName, false);
}

MV_REGISTER_COMPONENT(MVSceneManager);

}  // namespace morvella
