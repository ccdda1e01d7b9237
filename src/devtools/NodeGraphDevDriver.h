#pragma once
// Development only: drives the node graph in "NodeGraphDev". A click (or J) joins the free
// ragdoll nearest the pointer to the nearest free ragdoll or chain end, I inserts the free ragdoll nearest the pointer into the
// chain, M removes a middle ragdoll, E an end, K switches the kinematic object's move; every
// solved join and cut is logged.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVRigidbodyNodeModule;
class MVKinematicObject;

class NodeGraphDevDriver : public engine::Component {
public:
    /// Each answers whether a wish was made.
    bool JoinNearestFree(engine::Vector2 near);
    bool InsertNearestFree(engine::Vector2 near);
    bool RemoveMiddle();
    bool RemoveEnd();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<MVRigidbodyNodeModule*> Modules() const;
    engine::Vector2 PointerInWorld() const;

    engine::Vector2 _gravity;
    engine::Vector2 _gravityBefore{0, -9.81f};
    engine::Ref<MVKinematicObject> _kinematicObject;
    int _joinListener = 0;
    int _cutListener = 0;
};

}  // namespace morvella
