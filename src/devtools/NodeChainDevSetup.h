#pragma once
// Development only: joins the listed node-graph ragdolls into one chain at the start of a
// scene, one wish a frame, then starts the line alignment at the lowest of them; A switches
// the alignment's auto adjust so Space can be tried. It sets the scene's gravity and gives
// the previous one back when the scene ends.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class MVGameObjectBase;
class MVRigidbodyNodeAlignment;

class NodeChainDevSetup : public engine::Component {
public:
    bool isChained() const { return _chained; }

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<MVGameObjectBase>> _ragdolls;
    engine::Ref<MVRigidbodyNodeAlignment> _alignment;
    engine::Vector2 _gravity;
    engine::Vector2 _gravityBefore{0, -9.81f};
    bool _chained = false;
};

}  // namespace morvella
