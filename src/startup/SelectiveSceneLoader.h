#pragma once
// The one scene-change service. A change names a scene; the service finds the scene group
// holding it, fades out, unloads what the previous change loaded, runs an optional mid-step,
// loads the group additively in batches of at most four scenes (activation held until a batch
// has loaded; the main scene first unless the group loads together), makes the main scene
// active and fades in. Listeners hear each change begin and end. One change runs at a time:
// a request while one runs (the boot's own included) is refused with a log line.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/routines/Routine.h"
#include "engine/streams/Event.h"
#include "startup/SceneLoadingSettings.h"
#include "startup/TransitionController.h"
#include "startup/bundles/SceneLoadOperation.h"

namespace morvella {

class SelectiveSceneLoader : public Global::Singleton<SelectiveSceneLoader> {
public:
    /// Returns the routine to run between unloading and loading.
    using MidProcess = std::function<engine::Routine()>;

    struct LoadSceneInfo {
        std::string sceneName;
        /// The next change unloads the scene once it has loaded successfully.
        bool isUnloadedOnTransition = false;
    };

    /// Slots for operations, and the largest batch.
    static constexpr int _capacity = 4;

    /// Keeps a change from starting while held; the boot holds the service until its first
    /// change has ended. Releasing is safe after the service is gone.
    class Hold {
    public:
        Hold() = default;
        explicit Hold(SelectiveSceneLoader* owner);
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { Release(); }
        void Release();

    private:
        engine::Ref<SelectiveSceneLoader> _owner;
    };

    /// Starts a change on this service; an empty handle when refused (a change is running).
    engine::RoutineHandle TransitScene(const std::string& sceneName, MidProcess midprocess = {});
    /// The change itself, to be run on this service.
    engine::Routine TransitSceneCoroutine(const std::string& sceneName, const MidProcess& midprocess);
    void AddLoadSceneList(const std::string& sceneName, bool isUnloadedOnTransition);
    /// Starts the batch load of the queue; refused (empty handle) while a change is running.
    engine::RoutineHandle LoadScenes();
    engine::Routine LoadScenesCoroutine();
    /// Unloads the scenes the last change loaded.
    engine::Routine UnloadScenes();

    /// A change is running, or the service is held.
    bool isTransiting() const { return _isChanging || _holds > 0; }
    Hold HoldTransitions() { return Hold(this); }

    /// Heard with the requested name when a change begins and when it ends. A listener may
    /// remove itself while it is being called.
    engine::EngineEvent<const std::string&>& onBeginTransition() { return _onBeginTransition; }
    engine::EngineEvent<const std::string&>& onEndTransition() { return _onEndTransition; }

    const std::vector<std::string>& unloadedSceneNamesOnTransition() const {
        return _unloadedSceneNamesOnTransition;
    }
    TransitionController* transition() const { return _transition.get(); }
    const std::shared_ptr<SceneLoadingSettings>& loadingSettings() const { return _loadingSettings; }
    float fadeOutTime() const { return _fadeOutTime; }
    void set_fadeOutTime(float seconds) { _fadeOutTime = seconds; }
    float fadeInTime() const { return _fadeInTime; }
    void set_fadeInTime(float seconds) { _fadeInTime = seconds; }

    void Reflect(engine::Reflector& r) override;

private:
    void DisposeSlots();
    bool AllSlotsDone() const;

    std::vector<std::string> _unloadedSceneNamesOnTransition;
    std::vector<LoadSceneInfo> _shouldLoadSceneInfos;
    std::array<std::shared_ptr<ABL::SceneLoadOperation>, _capacity> _sceneLoadOperations;
    engine::Ref<TransitionController> _transition;
    std::shared_ptr<SceneLoadingSettings> _loadingSettings;
    float _fadeOutTime = 0.5f;
    float _fadeInTime = 0.5f;
    bool _dontUseAssetBundle = false;
    engine::EngineEvent<const std::string&> _onBeginTransition;
    engine::EngineEvent<const std::string&> _onEndTransition;
    bool _isChanging = false;
    std::string _changingTo;
    int _holds = 0;
};

}  // namespace morvella
