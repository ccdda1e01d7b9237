#pragma once
// The stage's main object: once "Main_Level" has loaded it resets the run, builds the selected
// level, fixes the random state for it, hangs the first character and enters the first state;
// then it runs the state machine whose states are settings assets, pauses and unpauses the run
// and publishes every state change.
//
//   {"type": "GameMain", "initStateIs": 1, "states": [{"stateIs": 1, "stateObject": "settings/states/PickedUp"}],
//    "startConnection": "StartHinge", "settings": "settings/chain/World"}

#include <memory>
#include <vector>

#include "core/singletons/Singleton.h"
#include "engine/physics/Physics.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "engine/streams/Subject.h"
#include "ui/StartUIController.h"

namespace engine {
class Collider;
}

namespace morvella {

class ActivatedObject;
class BaseGameStateObject;
class MVWorldSettings;
class PeltoCharacter;
class MVGameObjectBase;
class MVKinematicObject;
class MVControlSystemBase;
class MVKinematicGameObjectController;
namespace Levels {
class StageCameraController;
}

class GameMain : public Global::Singleton<GameMain> {
public:
    enum class StateIs : int {
        None = 0,
        PickedUp = 1,
        InAir = 2,
        CitySky = 3,
        NearGround = 4,
        AlmostGround = 5,
        IntoTheMouth = 6
    };

    struct State {
        StateIs stateIs = StateIs::None;
        std::shared_ptr<BaseGameStateObject> stateObject;
        void Reflect(engine::Reflector& r);
    };

    /// What a pause put aside; the physics step too, so that a pause in slow motion gives
    /// back the slow step.
    struct PauseStoredData {
        bool canControlPlayer = false;
        float timeScale = 1;
        float fixedDeltaTime = 0.016666668f;
        void Store(bool control, float scale) {
            canControlPlayer = control;
            timeScale = scale;
        }
        void Restore(bool& control, float& scale) const {
            control = canControlPlayer;
            scale = timeScale;
        }
    };

    /// Time scale of a paused run: not zero, so that time still moves.
    static constexpr float PausedTimeScale = 0.00000001f;
    static constexpr float BaseFixedStep = 0.016666668f;

    engine::Observable<StateIs> GetObservableToChangeState() const {
        return _observableToChangeState.AsObservable();
    }
    /// The current state's row; null when the table has none for the current value.
    const State* GetCurrentState() const { return _currentStateRow; }
    StateIs currentStateIs() const { return _currentStateIs; }
    StateIs initStateIs() const { return _initStateIs; }

    /// Nothing for the current state; else exit, set, enter and emit (emitted also without a row).
    void ChangeState(StateIs next);
    /// The same after `delay` seconds of game time.
    void ChangeState(StateIs next, float delay);

    void Pause();
    void Unpause();
    bool isPaused() const { return _isPaused; }

    /// Time scale and the physics step scaled with it.
    static void SetTimeScale(float timeScale);

    void OnPassLineOfCitySky() { ChangeState(StateIs::CitySky); }
    void OnPassLineOfNearGround() { ChangeState(StateIs::NearGround); }
    void OnPassLineOfAlmostGround() { ChangeState(StateIs::AlmostGround); }
    /// By the object's name: "CitySky", "NearGround", "AlmostGround" or "IntoTheMouth".
    void OnActivate(ActivatedObject* obj);
    void OnDetectIntoTheMouth(engine::Collider* collider);
    void OnClickTitle();

    PeltoCharacter* initialCharacter() const { return _initialCharacter.get(); }
    engine::HingeJoint* startConnection() const { return _startConnection.get(); }
    /// The start UI placed with the stage; no stage code drives it.
    StartUIController* startUIController() const { return _startUIController.get(); }
    bool debug() const { return _debug; }
    /// The older kinematic controller; with `debug` the start tap switches its constant force on.
    MVKinematicGameObjectController* kinematicObjectController() const {
        return _kinematicObjectController.get();
    }
    const std::shared_ptr<MVWorldSettings>& settings() const { return _settings; }
    /// The older follower camera placed with the stage; nothing drives it through here.
    Levels::StageCameraController* stageCamera() const { return _stageCamera.get(); }
    const std::vector<State>& states() const { return _states; }

    /// Runs a state's routine on the stage object, so it ends with it.
    engine::RoutineHandle RunRoutine(engine::Routine routine) { return StartRoutine(std::move(routine)); }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine StartSequence();
    void ChooseFirstCharacter(const std::shared_ptr<class LevelSettings>& level);

    std::vector<State> _states;
    StateIs _initStateIs = StateIs::InAir;
    StateIs _currentStateIs = StateIs::None;
    const State* _currentStateRow = nullptr;
    engine::Ref<engine::HingeJoint> _startConnection;
    engine::Ref<StartUIController> _startUIController;
    std::shared_ptr<MVWorldSettings> _settings;
    engine::Subject<StateIs> _observableToChangeState;
    engine::Ref<PeltoCharacter> _initialCharacter;
    // Node-graph references of the scene; nothing reads them.
    engine::Ref<MVKinematicObject> _playerController;
    engine::Ref<MVGameObjectBase> _debugObject;
    // The older control systems; nothing uses them.
    engine::Ref<MVControlSystemBase> _dynamicControlSystem;
    engine::Ref<MVControlSystemBase> _kinematicControlSystem;
    engine::Ref<MVKinematicGameObjectController> _kinematicObjectController;
    engine::Ref<Levels::StageCameraController> _stageCamera;
    bool _debug = true;
    bool _isPaused = false;
    PauseStoredData _pauseStoredData;
    int _sceneLoadedListener = -1;
    bool _levelSceneLoaded = false;
};

}  // namespace morvella
