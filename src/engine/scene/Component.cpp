/*
 * Drives a component through its wake, enable and disable calls, and passes its routines to the
 * scheduler. RefreshState compares the wanted state with the recorded one and makes the calls that
 * close the gap, each through Invoke, which stops exceptions from reaching the caller.
 */
#include "engine/scene/Component.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/ObjectStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {
const Logger log{"scene"};
}  // namespace

Component::~Component() = default;

Transform& Component::transform() const {
    return _sceneObject->transform();
}

const std::string& Component::tag() const {
    return _sceneObject->tag();
}

std::string Component::TypeName() const {
    std::string name = TypeRegistry::NameOf(typeid(*this));
    return name.empty() ? typeid(*this).name() : name;
}

void Component::set_enabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    SceneObject::StructureChanged();
    // While wakes are held only the flag is stored, so no handler runs on a half-built object.
    if (!Engine::Current().objects().wakesHeld()) RefreshState();
}

void Component::RefreshState() {
    if (_freed) return;
    // Awake may free this component, so the weak handle is tested before any member is read again.
    Ref<Component> self(this);
    if (!_sceneObject->activeInHierarchy()) {
        if (_enabledState) {
            _enabledState = false;
            Invoke(&Component::OnDisable, "OnDisable");
        }
        return;
    }
    if (!_awoken) {
        _awoken = true;
        Invoke(&Component::Awake, "Awake");
        if (!self || _freed || !_sceneObject->activeInHierarchy()) return;
    }
    bool want = _enabled;
    if (want && !_enabledState) {
        // The state is recorded before the handler runs. If OnEnable calls set_enabled(false), the
        // nested RefreshState sees an enabled component and runs OnDisable at once, rather than
        // missing the change.
        _enabledState = true;
        if (!_started) Engine::Current().objects().QueueStart(this);
        Invoke(&Component::OnEnable, "OnEnable");
    } else if (!want && _enabledState) {
        _enabledState = false;
        Invoke(&Component::OnDisable, "OnDisable");
    }
}

// One flag covers every kind of call: after a logged failure in Update, a later failure in
// OnDestroy is caught but not logged.
void Component::Invoke(void (Component::*call)(), const char* what) {
    try {
        (this->*call)();
    } catch (const std::exception& ex) {
        if (!_failedOnce)
            log.Error("{} on '{}' failed in {}: {}", TypeName(), _sceneObject->name(), what, ex.what());
        _failedOnce = true;
    } catch (...) {
        if (!_failedOnce) log.Error("{} on '{}' failed in {}", TypeName(), _sceneObject->name(), what);
        _failedOnce = true;
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_sceneObject || !_sceneObject->activeInHierarchy()) {
        log.Warning("{} on '{}' cannot start a routine while its object is inactive", TypeName(),
                    _sceneObject ? _sceneObject->name() : std::string("?"));
        return {};
    }
    return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle) Engine::Current().routines().Stop(handle.id());
}

void Component::StopAllRoutines() {
    Engine::Current().routines().StopAll(this);
}

void Component::AddCleanup(std::function<void()> unsubscribe) {
    _cleanups.push_back(std::move(unsubscribe));
}

}  // namespace engine
