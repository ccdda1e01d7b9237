#pragma once
// A switchable control system: the kinematic one wakes its controller, the alignment and the
// node-graph object it drives, and lines the object up from its module's main node.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVKinematicGameObjectController;
class MVKinematicObject;
class MVRigidbodyNodeAlignment;

class MVControlSystemBase : public engine::Component {
public:
    virtual bool IsEnabled() { return false; }
    virtual void TurnSystemOff() {}
    virtual void TurnSystemOn() {}
};

class MVKinematicControlSystem : public MVControlSystemBase {
public:
    MVKinematicGameObjectController* controller() const { return _controller.get(); }
    MVRigidbodyNodeAlignment* alignmentController() const { return _alignmentController.get(); }
    MVKinematicObject* controllerObject() const { return _controllerObject.get(); }

    bool IsEnabled() override { return _isEnabled; }
    void TurnSystemOff() override;
    void TurnSystemOn() override;

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<MVKinematicGameObjectController> _controller;
    engine::Ref<MVRigidbodyNodeAlignment> _alignmentController;
    engine::Ref<MVKinematicObject> _controllerObject;
    bool _isEnabled = false;  // set by nothing
};

}  // namespace morvella
