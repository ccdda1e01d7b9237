/*
 * Keeps one on/off flag and calls the derived kind's hook when it flips.
 */
#include "stage/activation/ActivatedObject.h"

#include "engine/physics/Physics.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"

namespace morvella {

void ActivatedObject::Reflect(engine::Reflector& r) {
    r("activateAtAwake", _activateAtAwake)("dontDisactivation", _dontDisactivation)("isActivated",
                                                                                    _isActivated);
}

void ActivatedObject::Awake() {
    if (auto* collider = sceneObject()->GetComponent<engine::Collider>()) collider->set_isTrigger(true);
    // An object whose data already says isActivated counts as on, and OnActivate is not run for
    // it.
    if (_activateAtAwake && !_isActivated) {
        _isActivated = true;
        OnActivate();
    }
}

bool ActivatedObject::Activate() {
    if (_isActivated) return false;
    // Set before the hook, so a nested Activate returns false instead of recursing.
    _isActivated = true;
    OnActivate();
    return true;
}

bool ActivatedObject::Disactivate() {
    if (!_isActivated || _dontDisactivation) return false;
    _isActivated = false;
    OnDisactivate();
    return true;
}

// Skips both checks of Disactivate, so OnDisactivate must bear running on an object already off.
void ActivatedObject::MakeDisactivate() {
    _isActivated = false;
    OnDisactivate();
}

}  // namespace morvella
