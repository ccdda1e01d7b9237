/*
 * Carries out a scene change as one long routine whose steps are routines it waits for in turn.
 * TransitScene is the guarded way in; TransitSceneCoroutine resolves the name to a group, queues
 * its scenes with AddLoadSceneList and has LoadScenesCoroutine turn the queue into operations in
 * the shared slots. Scenes that load successfully are recorded in the list that UnloadScenes
 * empties at the next change. Loading and unloading use the same slots and must not overlap, so
 * TransitScene and LoadScenes refuse while a change runs or the service is held.
 */
#include "startup/SelectiveSceneLoader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"
#include "startup/WaitForRoutine.h"
#include "startup/bundles/ABLSceneLoader.h"

namespace morvella {
namespace {

const engine::Logger log{"startup"};

/// Marks the service busy for as long as the routine frame holding it lives, so a change
/// stopped half-way frees the service too.
class ChangeMark {
public:
    ChangeMark(bool& flag) : _flag(flag) { _flag = true; }  // NOLINT
    ~ChangeMark() { _flag = false; }
    // A copy dying early would clear the flag while the change still runs.
    ChangeMark(const ChangeMark&) = delete;
    ChangeMark& operator=(const ChangeMark&) = delete;

private:
    bool& _flag;
};

}  // namespace

MV_REGISTER_COMPONENT(SelectiveSceneLoader);

// Holds are counted, so with two alive the service stays held until both are released; a null
// owner counts nothing.
SelectiveSceneLoader::Hold::Hold(SelectiveSceneLoader* owner) : _owner(owner) {
    if (owner) ++owner->_holds;
}

SelectiveSceneLoader::Hold::Hold(Hold&& other) noexcept : _owner(other._owner) {
    // The count moves with the hold: emptying the source keeps its destructor from lowering it a
    // second time.
    other._owner.Reset();
}

SelectiveSceneLoader::Hold& SelectiveSceneLoader::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        // The hold already kept here is given back first, or its count would never come down.
        Release();
        _owner = other._owner;
        other._owner.Reset();
    }
    return *this;
}

void SelectiveSceneLoader::Hold::Release() {
    if (SelectiveSceneLoader* owner = _owner.get()) --owner->_holds;
    _owner.Reset();
}

void SelectiveSceneLoader::Reflect(engine::Reflector& r) {
    r("_transition", _transition)("_loadingSettings", _loadingSettings);
    r("_fadeOutTime", _fadeOutTime)("_fadeInTime", _fadeInTime)("_dontUseAssetBundle", _dontUseAssetBundle);
}

engine::RoutineHandle SelectiveSceneLoader::TransitScene(const std::string& sceneName,
                                                         MidProcess midprocess) {
    // Holds are tested here but not in TransitSceneCoroutine, so a holder can still run the change
    // itself.
    if (isTransiting()) {
        log.Warning("The change to {} is refused: {} is still running", sceneName,
                    _isChanging ? "the change to " + _changingTo : std::string("the boot"));
        return {};
    }
    return StartRoutine(TransitSceneCoroutine(sceneName, midprocess));
}

engine::Routine SelectiveSceneLoader::TransitSceneCoroutine(const std::string& sceneNameIn,
                                                            const MidProcess& midprocessIn) {
    // Copies: what the caller passed need not outlive the first wait.
    const std::string sceneName = sceneNameIn;
    const MidProcess midprocess = midprocessIn;
    if (!_transition || !_loadingSettings) co_return;
    const SceneLoadingSettings::SceneDependence* found = _loadingSettings->GetSceneDependence(sceneName);
    if (!found) {
        log.Warning("No scene group holds {}; nothing changes", sceneName);
        co_return;
    }
    if (_isChanging) {
        log.Warning("The change to {} is refused: the change to {} is still running", sceneName, _changingTo);
        co_return;
    }
    // A copy, since the pointer leads into the settings' list and the waits below leave time for
    // that list to change.
    SceneLoadingSettings::SceneDependence group = *found;
    // Made only after the refusals: a mark in a refused request would clear the running change's
    // flag on its way out.
    ChangeMark mark(_isChanging);
    _changingTo = sceneName;

    _onBeginTransition.Invoke(sceneName);
    if (_transition)
        co_await WaitForRoutine(_transition->StartRoutine(_transition->FadeOutCoroutine(_fadeOutTime)));
    co_await WaitForRoutine(StartRoutine(UnloadScenes()));
    if (midprocess) co_await WaitForRoutine(StartRoutine(midprocess()));

    // For main scene Map with Map_UI and Map_Object, a group not loading together runs a batch of
    // one and then a batch of two; with isLoadingSync all three stay queued for the second call.
    AddLoadSceneList(group.mainSceneName, true);
    if (!group.isLoadingSync) co_await WaitForRoutine(StartRoutine(LoadScenesCoroutine()));
    for (const std::string& sub : group.subSceneNames) AddLoadSceneList(sub, true);
    if (!_shouldLoadSceneInfos.empty()) co_await WaitForRoutine(StartRoutine(LoadScenesCoroutine()));

    // A main scene that failed to load leaves no scene of its name; the change then goes on.
    auto settled = [&group] {
        engine::Scene scene = engine::SceneManager::GetSceneByName(group.mainSceneName);
        return !scene.IsValid() || scene.isLoaded();
    };
    if (!settled()) co_await engine::WaitUntil(settled);
    engine::Scene main = engine::SceneManager::GetSceneByName(group.mainSceneName);
    if (main.isLoaded()) {
        engine::SceneManager::SetActiveScene(main);
    } else {
        log.Error("The main scene {} of the change to {} did not load; the change ends without it",
                  group.mainSceneName, sceneName);
    }

    if (_transition)
        co_await WaitForRoutine(_transition->StartRoutine(_transition->FadeInCoroutine(_fadeInTime)));
    // The mark is still alive here, so a listener that asks for another change at this point is
    // refused.
    _onEndTransition.Invoke(sceneName);
}

void SelectiveSceneLoader::AddLoadSceneList(const std::string& sceneName, bool isUnloadedOnTransition) {
    _shouldLoadSceneInfos.push_back({sceneName, isUnloadedOnTransition});
}

engine::RoutineHandle SelectiveSceneLoader::LoadScenes() {
    if (isTransiting()) {
        log.Warning("A batch load is refused while a change is running");
        return {};
    }
    return StartRoutine(LoadScenesCoroutine());
}

engine::Routine SelectiveSceneLoader::LoadScenesCoroutine() {
    if (_shouldLoadSceneInfos.empty()) co_return;
    // Taken out before the first wait, so scenes added meanwhile queue for the next load; the
    // clear below is needed because a moved-from vector's content is unspecified.
    std::vector<LoadSceneInfo> queue = std::move(_shouldLoadSceneInfos);
    _shouldLoadSceneInfos.clear();
    // More scenes than slots load in successive batches of four.
    for (size_t first = 0; first < queue.size(); first += _capacity) {
        // Six queued scenes give a count of 4 and then 2.
        size_t count = std::min<size_t>(_capacity, queue.size() - first);
        DisposeSlots();
        for (size_t i = 0; i < count; ++i) {
            ABL::ABLSceneLoader::TryLoadScene(queue[first + i].sceneName, _sceneLoadOperations[i],
                                              engine::LoadSceneMode::Additive);
            // A slot can be empty after the call, hence the null tests here and below.
            if (_sceneLoadOperations[i]) _sceneLoadOperations[i]->SetAllowSceneActivation(false);
        }
        if (!AllSlotsDone()) co_await engine::WaitUntil([this] { return AllSlotsDone(); });
        for (size_t i = 0; i < count; ++i) {
            auto& op = _sceneLoadOperations[i];
            if (!op) continue;
            op->SetAllowSceneActivation(true);
            if (op->loadSceneOp())
                op->loadSceneOp()->OnCompleted(
                    [](engine::AsyncOperation&) { log.Info("Loaded: {}", engine::Time::frameCount()); });
        }
        // Only a successful load is recorded, so the next change does not try to unload a scene
        // that never came.
        for (size_t i = 0; i < count; ++i) {
            auto& op = _sceneLoadOperations[i];
            if (op && op->status() == ABL::LoadOperationStatus::Successed &&
                queue[first + i].isUnloadedOnTransition)
                _unloadedSceneNamesOnTransition.push_back(queue[first + i].sceneName);
        }
        DisposeSlots();
    }
}

engine::Routine SelectiveSceneLoader::UnloadScenes() {
    if (_unloadedSceneNamesOnTransition.empty()) co_return;
    // Scenes recorded while this waits stay in the member list for the next change.
    std::vector<std::string> names = std::move(_unloadedSceneNamesOnTransition);
    _unloadedSceneNamesOnTransition.clear();
    for (size_t first = 0; first < names.size(); first += _capacity) {
        size_t count = std::min<size_t>(_capacity, names.size() - first);
        DisposeSlots();
        for (size_t i = 0; i < count; ++i)
            ABL::ABLSceneLoader::TryUnloadScene(names[first + i], _sceneLoadOperations[i]);
        if (!AllSlotsDone()) co_await engine::WaitUntil([this] { return AllSlotsDone(); });
        DisposeSlots();
    }
}

void SelectiveSceneLoader::DisposeSlots() {
    for (auto& op : _sceneLoadOperations) {
        if (op) op->Dispose();
        op.reset();
    }
}

bool SelectiveSceneLoader::AllSlotsDone() const {
    // An empty slot counts as done, so a batch smaller than the slots does not hold up the wait.
    return std::all_of(_sceneLoadOperations.begin(), _sceneLoadOperations.end(),
                       [](const auto& op) { return !op || op->isDone(); });
}

}  // namespace morvella
