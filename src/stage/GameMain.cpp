/*
 * Carries a run from the loaded level scene to its end. Start launches a routine that waits on a
 * flag set by a scene-load listener, then builds the level, sets the random state, hangs the first
 * character and enters the first state, in that order. After that Update passes each frame to the
 * state object of the current row, and ChangeState is where that row is swapped. Time scale,
 * random state and the load listener live outside the object, so OnDestroy has to put them back.
 */
#include "stage/GameMain.h"

#include "chain/MVWorldSettings.h"
#include "chain/MorvellaManager.h"
#include "chain/PeltoCharacter.h"
#include "chain/nodegraph/MVKinematicObject.h"
#include "chain/oldcontrollers/MVControlSystem.h"
#include "chain/oldcontrollers/MVController.h"
#include "core/coroutines/BaseCoroutineManager.h"
#include "core/coroutines/CommonCoroutines.h"
#include "core/helpers/RNGStateStack.h"
#include "core/runtime/MVRuntimeData.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "core/settings/MVGameSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Asset.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/MVMainSceneUtility.h"
#include "stage/activation/ActivatedObject.h"
#include "stage/levels/AnimationCharacter.h"
#include "stage/levels/BaseReplacementSettings.h"
#include "stage/levels/BaseStartingPosition.h"
#include "stage/levels/LevelLoaderModel.h"
#include "stage/levels/LevelSettings.h"
#include "stage/scenery/StageCameraController.h"
#include "stage/states/BaseGameStateObject.h"

namespace morvella {
namespace {

const engine::Logger log{"stage"};

constexpr const char* LevelSceneName = "Main_Level";

// The ragdoll template that a figure template's AnimationCharacter names, read from the
// template's data so that nothing is created (and nothing draws) for the lookup.
std::shared_ptr<engine::Template> RagdollOfFigure(const std::shared_ptr<engine::Template>& figure) {
    AnimationCharacter character;
    // A null figure and a template without the component both end as null, which
    // ChooseFirstCharacter logs as a candidate that names no character.
    if (!figure || !figure->TryReadComponent(character)) return nullptr;
    return character.GetPeltoCharacter();
}

}  // namespace

MV_REGISTER_COMPONENT(GameMain);

void GameMain::State::Reflect(engine::Reflector& r) {
    r("stateIs", stateIs)("stateObject", stateObject);
}

void GameMain::Reflect(engine::Reflector& r) {
    // Several keys differ from their members, such as "settings" for _settings. Scene data is
    // matched by the key, so a member can be renamed freely but a key cannot.
    r("states", _states)("initStateIs", _initStateIs)("startConnection", _startConnection)(
        "settings", _settings)("_debug", _debug)("startUIController", _startUIController);
    r("_playerController", _playerController)("_debugObject", _debugObject);
    r("_dynamicControlSystem", _dynamicControlSystem)("_kinematicControlSystem", _kinematicControlSystem);
    r("_kinematicObjectController", _kinematicObjectController)("_stageCamera", _stageCamera);
}

void GameMain::Awake() {
    Singleton::Awake();
    engine::Ref<GameMain> self(this);
    // Captures a Ref instead of `this`, because the source stays installed after this object is
    // gone and must then answer null.
    MVMainSceneUtility::set_stageWorldSettingsSource([self]() -> std::shared_ptr<MVWorldSettings> {
        const GameMain* main = self.get();
        return main ? main->_settings : nullptr;
    });
}

void GameMain::Start() {
    // Registered here, before the wait begins: an earlier load of the level scene does not count.
    engine::Ref<GameMain> self(this);
    // The handler just raises a flag; the building happens later in the routine. Until a scene of
    // that exact name loads, StartSequence goes no further than its first loop.
    _sceneLoadedListener =
        engine::SceneManager::AddSceneLoaded([self](engine::Scene scene, engine::LoadSceneMode) {
            if (GameMain* main = self.get(); main && scene.name() == LevelSceneName)
                main->_levelSceneLoaded = true;
        });
    StartRoutine(StartSequence());
}

engine::Routine GameMain::StartSequence() {
    while (!_levelSceneLoaded) co_await engine::NextFrame{};
    engine::SceneManager::RemoveSceneLoaded(_sceneLoadedListener);
    // Marks the listener as removed, so OnDestroy removes it just when the object dies while still
    // waiting.
    _sceneLoadedListener = -1;

    MVRuntimeData::Initialize();

    std::shared_ptr<LevelSettings> level;
    const MVGameSettings* gameSettings = MVGameSettings::main();
    if (gameSettings && gameSettings->TryGetSelectedLevelSettings(level) && level) {
        LevelLoaderModel* loader = LevelLoaderModel::instance();
        log.Info("Stage start: level loader {}",
                 loader ? loader->sceneObject()->name() : std::string("none"));
        if (loader) loader->LoadLevel(*level);
    } else {
        // Drops whatever a failed lookup may have left behind, so the checks of `level` below all
        // take the branch without a level.
        level = nullptr;
        log.Warning("Stage start: no level selected; nothing is built");
    }

    if (level) {
        // Saves the generator's state from before the level; OnDestroy pops it and sets it back.
        RNGStateStack::Push(engine::Random::state());
        // An unlocked level records the current state, so the set_state below changes nothing but
        // the level now holds the state it was played with. A locked level keeps its stored state,
        // which replaces the current one.
        if (!level->rngStateIsLocked()) level->set_rngState(engine::Random::state());
        engine::Random::set_state(level->rngState());
    } else {
        (void)RNGStateStack::Pop();
    }

    if (level && level->overridePhysicsParams()) {
        if (MorvellaManager* manager = MorvellaManager::instance())
            manager->SetPositionAdjusterParams(level->distanceBetweenEachCharacters());
    }

    ChooseFirstCharacter(level);
    // Comes after the character is hung, so the first state's OnEnter can already read
    // initialCharacter, and before OnStartGame, so its listeners find the state entered. Both also
    // happen without a level.
    ChangeState(_initStateIs);
    MVRuntimeEvents::OnStartGame().Invoke();
}

// Each early return leaves _initialCharacter unset, so users of initialCharacter must expect null.
void GameMain::ChooseFirstCharacter(const std::shared_ptr<LevelSettings>& level) {
    if (!level) return;
    const std::shared_ptr<DictionaryObject>& firsts = level->initialRepSettingsDict();
    if (!firsts || firsts->Dict().Count() == 0) {
        log.Warning("Stage start: level '{}' has no first-character candidates; nothing is hung",
                    level->name());
        return;
    }
    auto entry = firsts->Dict().GetRandom<BaseReplacementSettings>();
    std::shared_ptr<engine::Template> ragdoll = RagdollOfFigure(entry ? entry->GetPrefab() : nullptr);
    BaseStartingPosition* start = BaseStartingPosition::instance();
    if (!ragdoll || !start) {
        log.Warning("Stage start: level '{}': {}; nothing is hung", level->name(),
                    ragdoll ? "no starting position" : "the drawn candidate names no character");
        return;
    }
    _initialCharacter.Reset(start->Connect(ragdoll));
}

// The first row with a matching value wins; later duplicates are never reached. The old state's
// OnExit still sees the old value, while OnEnter and the subscribers see the new one. As the
// current value starts at None, an initial state of None returns here at once and enters nothing.
void GameMain::ChangeState(StateIs next) {
    if (next == _currentStateIs) return;
    const State* row = nullptr;
    for (const State& candidate : _states)
        if (candidate.stateIs == next) {
            row = &candidate;
            break;
        }
    if (_currentStateRow && _currentStateRow->stateObject) _currentStateRow->stateObject->OnExit();
    _currentStateIs = next;
    // Points into _states, so that vector must not grow or be reassigned while a state is current.
    _currentStateRow = row;
    if (row && row->stateObject) row->stateObject->OnEnter(*this);
    _observableToChangeState.OnNext(next);
}

// The comparison with the current state is made when the wait ends, not at this call, so changes
// made meanwhile do not cancel this one. Without a coroutine manager the request is dropped. The
// Ref covers a stage destroyed during the wait.
void GameMain::ChangeState(StateIs next, float delay) {
    BaseCoroutineManager* manager = BaseCoroutineManager::instance();
    if (!manager) return;
    engine::Ref<GameMain> self(this);
    manager->RunCoroutine([delay] { return CommonCoroutines::Wait(delay); },
                          [self, next] {
                              if (GameMain* main = self.get()) main->ChangeState(next);
                          },
                          {});
}

void GameMain::Update() {
    // The row is null until StartSequence enters a state, so frames spent waiting for the level do
    // nothing.
    if (_currentStateRow && _currentStateRow->stateObject) _currentStateRow->stateObject->UpdateState(*this);
}

void GameMain::Pause() {
    // A second pause would store the paused values, control off and a scale near zero, and Unpause
    // would then give those back.
    if (_isPaused) return;
    _pauseStoredData.Store(MVRuntimeData::CanControlPlayer(), engine::Time::timeScale());
    _pauseStoredData.fixedDeltaTime = engine::Time::fixedDeltaTime();
    MVRuntimeData::set_CanControlPlayer(false);
    engine::Time::set_timeScale(PausedTimeScale);
    _isPaused = true;
}

void GameMain::Unpause() {
    if (!_isPaused) return;
    bool control = false;
    float scale = 1;
    _pauseStoredData.Restore(control, scale);
    MVRuntimeData::set_CanControlPlayer(control);
    engine::Time::set_timeScale(scale);
    engine::Time::set_fixedDeltaTime(_pauseStoredData.fixedDeltaTime);
    _isPaused = false;
}

void GameMain::SetTimeScale(float timeScale) {
    engine::Time::set_timeScale(timeScale);
    // Scaling the step with time keeps the number of physics steps per real second steady: at 0.5
    // the step is about 0.00833 game seconds, which still takes about 0.01667 real ones.
    engine::Time::set_fixedDeltaTime(timeScale * BaseFixedStep);
}

void GameMain::OnActivate(ActivatedObject* obj) {
    if (!obj || !obj->sceneObject()) return;
    // The match is exact and case-sensitive; objects with other names change nothing.
    const std::string& name = obj->sceneObject()->name();
    if (name == "CitySky")
        ChangeState(StateIs::CitySky);
    else if (name == "NearGround")
        ChangeState(StateIs::NearGround);
    else if (name == "AlmostGround")
        ChangeState(StateIs::AlmostGround);
    else if (name == "IntoTheMouth")
        ChangeState(StateIs::IntoTheMouth);
}

void GameMain::OnDetectIntoTheMouth(engine::Collider* collider) {
    // Reads only; the ending counts the swallowed characters itself.
    PeltoCharacter* character = collider ? collider->sceneObject()->GetComponent<PeltoCharacter>() : nullptr;
    MorvellaManager* manager = MorvellaManager::instance();
    (void)(character && manager && manager->IsConnected(character) && MVRuntimeData::CanCountPassedThroat());
}

void GameMain::OnClickTitle() {
    engine::SceneManager::LoadScene("Debug_Title");
}

void GameMain::OnDestroy() {
    if (_sceneLoadedListener >= 0) engine::SceneManager::RemoveSceneLoaded(_sceneLoadedListener);
    // Time scale and step are global, so a run left paused or in slow motion would otherwise carry
    // them into the next scene.
    SetTimeScale(1);
    MVRuntimeEvents::OnEndGame().Invoke();
    // Pairs with the push in StartSequence. It runs after OnEndGame, so listeners of that event
    // still draw from the level's sequence.
    if (RNGStateStack::isStacked()) engine::Random::set_state(RNGStateStack::Pop());
}

}  // namespace morvella
