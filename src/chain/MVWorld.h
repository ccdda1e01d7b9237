#pragma once
// The older in-scene world of the prototype title flow, where the title and the play area are
// two objects of one scene: it switches the areas, forwards in-scene scene changes, keeps every
// world object that started while it lived, and its settings take precedence over the stage's.
// `Instance()` is the world that woke last; it reads null once that world has been freed.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/ProcessState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace morvella {

class MVSceneManager;
class MVTransition;
class MVWorldObject;
class MVWorldSettings;

namespace Olvend::SoundManager {
class MVSoundController;
class SoundManager;
}  // namespace Olvend::SoundManager

class MVWorld : public engine::Component {
public:
    enum class SceneOf { None = 0, Title = 1, Main = 2 };

    static MVWorld* Instance() { return _instance.get(); }

    const std::shared_ptr<MVWorldSettings>& settings() const { return _settings; }
    void set_settings(std::shared_ptr<MVWorldSettings> settings) { _settings = std::move(settings); }
    engine::Camera* worldCamera() const { return _worldCamera.get(); }
    MVSceneManager* sceneManager() const { return _sceneManager.get(); }
    SceneOf current() const { return _current; }
    engine::SceneObject* titleObject() const { return _titleObject.get(); }
    engine::SceneObject* mainObject() const { return _mainObject.get(); }
    // The older layers the scene points at; only the prototype title reads the controller.
    MVTransition* transition() const { return _transition.get(); }
    Olvend::SoundManager::SoundManager* soundManager() const { return _soundManager.get(); }
    Olvend::SoundManager::MVSoundController* soundController() const { return _soundController.get(); }
    /// Keyed by instance id, so walks run in creation order. Entries read null once freed.
    const std::map<engine::InstanceId, engine::Ref<MVWorldObject>>& managedObjectSet() const {
        return _managedObjectSet;
    }

    /// Main switches mainObject, Title switches titleObject; None or a missing object does nothing.
    void SetActiveOfScene(SceneOf loaded, bool active);
    void LoadScene(SceneOf scene) { SetActiveOfScene(scene, true); }
    void UnloadScene(SceneOf scene) { SetActiveOfScene(scene, false); }
    /// Forwards to the scene manager, when set.
    void ChangeScene(const std::string& name, bool canReenter);

    void AddObject(MVWorldObject* object);
    void RemoveObject(MVWorldObject* object);
    /// Destroys, at the end of the frame, the scene object of every live managed object whose
    /// position lies outside the camera's viewport (a point on the border stays). `determine`
    /// is never called. Nothing without a camera.
    void RemoveObjectsOutsideCamera(const engine::Camera* camera,
                                    const std::function<void(engine::SceneObject*)>& determine = {});

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnAfterDeserialize() override;

private:
    static inline engine::Ref<MVWorld> _instance;
    static inline const bool _instanceReset =
        engine::ProcessState::Register("MVWorld instance", [] { _instance.Reset(); });

    std::shared_ptr<MVWorldSettings> _settings;
    engine::Ref<engine::Camera> _worldCamera;
    engine::Ref<MVSceneManager> _sceneManager;
    SceneOf _current = SceneOf::None;
    engine::Ref<engine::SceneObject> _titleObject;
    engine::Ref<engine::SceneObject> _mainObject;
    engine::Ref<MVTransition> _transition;
    engine::Ref<Olvend::SoundManager::SoundManager> _soundManager;
    engine::Ref<Olvend::SoundManager::MVSoundController> _soundController;
    std::map<engine::InstanceId, engine::Ref<MVWorldObject>> _managedObjectSet;
};

}  // namespace morvella
