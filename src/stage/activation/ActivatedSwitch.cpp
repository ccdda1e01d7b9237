/*
 * Shows or hides a list of scene objects as the base class flips its state.
 */
#include "stage/activation/ActivatedSwitch.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(ActivatedSwitch);

void ActivatedSwitch::Reflect(engine::Reflector& r) {
    ActivatedObject::Reflect(r);
    r("filterTag", _filterTag)("becameObjects", _becameObjects)("translateToWorldAtActivation",
                                                                _translateToWorldAtActivation);
}

void ActivatedSwitch::Awake() {
    ActivatedObject::Awake();
    // Calls the hook directly, so the objects go off while _isActivated keeps its value.
    OnDisactivate();
}

void ActivatedSwitch::OnActivate() {
    for (const auto& ref : _becameObjects) {
        engine::SceneObject* object = ref.get();
        // References that resolve to nothing are skipped.
        if (!object) continue;
        object->SetActive(true);
        // Objects moved to the root are still switched off later, since they are found by
        // reference, not by parent.
        if (_translateToWorldAtActivation) object->transform().SetParent(nullptr, true);
    }
}

void ActivatedSwitch::OnDisactivate() {
    for (const auto& ref : _becameObjects)
        if (engine::SceneObject* object = ref.get()) object->SetActive(false);
}

}  // namespace morvella
