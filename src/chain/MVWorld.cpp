/*
 * Keeps the registry of live world objects and routes area and scene requests to the objects that
 * carry them out. World objects add themselves when they start and remove themselves when
 * destroyed, and the camera sweep walks that same registry. Awake makes this world the shared
 * instance and empties the registry before it is used.
 */
#include "chain/MVWorld.h"

#include "audio/olvend/MVSoundController.h"
#include "audio/olvend/SoundManager.h"
#include "chain/MVSceneManager.h"
#include "chain/MVWorldObject.h"
#include "chain/MVWorldSettings.h"
#include "core/helpers/MVGlobalUtility.h"
#include "engine/core/Log.h"
#include "engine/render/Render.h"
#include "engine/scene/Asset.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "ui/MVTransition.h"

namespace morvella {
namespace {

const engine::Logger log{"chain"};

}  // namespace

void MVWorld::SetActiveOfScene(SceneOf loaded, bool active) {
    engine::SceneObject* target = nullptr;
    if (loaded == SceneOf::Main)
        target = _mainObject.get();
    else if (loaded == SceneOf::Title)
        target = _titleObject.get();
    if (target) target->SetActive(active);
}

void MVWorld::ChangeScene(const std::string& name, bool canReenter) {
    MVSceneManager* manager = _sceneManager.get();
    if (!manager) return;
    log.Info("aqsd");
    manager->ChangeScene(name, canReenter);
}

void MVWorld::AddObject(MVWorldObject* object) {
    if (!object) return;
    // An id already present keeps its entry, so adding an object twice changes nothing.
    _managedObjectSet.try_emplace(object->GetInstanceID(), object);
}

void MVWorld::RemoveObject(MVWorldObject* object) {
    if (!object) return;
    // An id that was never added erases nothing, so callers need not check for membership.
    _managedObjectSet.erase(object->GetInstanceID());
}

void MVWorld::RemoveObjectsOutsideCamera(const engine::Camera* camera,
                                         const std::function<void(engine::SceneObject*)>&) {
    if (!camera) return;
    // Destruction is deferred, so the set stays as it is during the walk.
    for (const auto& [id, entry] : _managedObjectSet) {
        MVWorldObject* object = entry.get();
        if (!object) continue;
        const engine::Vector3 p = camera->WorldToViewportPoint(object->transform().position());
        // Viewport coordinates run from 0 to 1 across the view: (0.5, 1.2) is above the top edge
        // and goes, (1, 0.5) stays. Only the object's position is tested, so a large object goes
        // once that point is out, even if part of it still shows.
        if (p.y > 1 || p.x > 1 || p.x < 0 || p.y < 0) MVGlobalUtility::Destroy(object->sceneObject());
    }
}

void MVWorld::Reflect(engine::Reflector& r) {
    r("settings", _settings)("worldCamera", _worldCamera)("sceneManager", _sceneManager);
    r("current", _current)("titleObject", _titleObject)("mainObject", _mainObject);
    r("transition", _transition)("soundManager", _soundManager)("soundController", _soundController);
}

void MVWorld::Awake() {
    _instance.Reset(this);
    _managedObjectSet.clear();
    // Tests the state in the hierarchy, so the call is also made when only a parent is inactive.
    if (_mainObject && !_mainObject->activeInHierarchy()) _mainObject->SetActive(true);
}

void MVWorld::OnAfterDeserialize() {
    // A manager set in the data wins; the lookup on this world's own object only fills an empty
    // reference.
    if (!_sceneManager) _sceneManager.Reset(sceneObject()->GetComponent<MVSceneManager>());
}

MV_REGISTER_COMPONENT(MVWorld);

}  // namespace morvella
