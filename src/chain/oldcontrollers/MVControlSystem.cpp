/*
 * Switches up to three wired scene objects on or off together. When switching on, it hands the
 * object and the alignment to the controller first, then gives the alignment its starting node.
 * Each reference is checked on its own, so a partly wired system still switches what it has.
 */
#include "chain/oldcontrollers/MVControlSystem.h"

#include "chain/nodegraph/MVKinematicObject.h"
#include "chain/nodegraph/MVRigidbodyNodeAlignment.h"
#include "chain/nodegraph/MVRigidbodyNodeModule.h"
#include "chain/oldcontrollers/MVController.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

void MVKinematicControlSystem::TurnSystemOn() {
    MVKinematicGameObjectController* controller = _controller.get();
    MVRigidbodyNodeAlignment* alignment = _alignmentController.get();
    MVKinematicObject* object = _controllerObject.get();
    if (controller) controller->sceneObject()->SetActive(true);
    if (alignment) alignment->sceneObject()->SetActive(true);
    if (object) object->sceneObject()->SetActive(true);
    // The object is passed on even when null, which clears the controller's earlier target; Step
    // then runs the timers but moves nothing.
    if (controller) {
        controller->set_targetObject(object);
        controller->set_alignmentController(alignment);
    }
    if (alignment && object)
        if (MVRigidbodyNodeModule* module = object->GetRigidbodyNodeModule())
            alignment->SetStartingNode(module->GetMainNode());
}

// The controller keeps its target and alignment while off; TurnSystemOn sets both anew.
void MVKinematicControlSystem::TurnSystemOff() {
    if (auto* controller = _controller.get()) controller->sceneObject()->SetActive(false);
    if (auto* alignment = _alignmentController.get()) alignment->sceneObject()->SetActive(false);
    if (auto* object = _controllerObject.get()) object->sceneObject()->SetActive(false);
}

void MVKinematicControlSystem::Reflect(engine::Reflector& r) {
    r("_controller", _controller)("_alignmentController", _alignmentController);
    r("_controllerObject", _controllerObject)("_isEnabled", _isEnabled);
}

MV_REGISTER_COMPONENT(MVKinematicControlSystem);

}  // namespace morvella
