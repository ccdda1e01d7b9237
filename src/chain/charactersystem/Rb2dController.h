#pragma once
// The character-system prototype's chain follower: every joined main body in a list, head
// first; each physics step every body behind the head gets a target near the body ahead and
// an impulse towards it, weakened when the body already moves with the head or its target.

#include <memory>
#include <vector>

#include "core/singletons/MonoSingleton.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"

namespace engine {
class Template;
}

namespace morvella::CharacterSystem {

class Rb2dController : public MonoSingleton<Rb2dController> {
public:
    enum class TargetPositionType { A = 0, B = 1, C = 2 };

    struct Rb2dNode {
        bool enable = false;
        engine::Ref<engine::Rigidbody> rb2d;
        engine::Vector3 targetPosition;
        engine::Vector3 directionToPrev;

        engine::Vector3 position() const;
    };

    const std::vector<Rb2dNode>& nodes() const { return _nodes; }
    const Rb2dNode* Head() const { return _nodes.empty() ? nullptr : &_nodes.front(); }

    void AddRigidbody2D(engine::Rigidbody* body);
    void InsertRigidbody2DAtHead(engine::Rigidbody* body);
    /// The drag cursor's vector as an impulse.
    void OnDragging(engine::Vector2 drag);
    /// To the head alone when `first`, else to every body, head first.
    void AddForceEachNodes(engine::Vector2 force, engine::ForceMode mode);
    /// One step of the follower, run each physics step while `adjusting`: targets, then pulls.
    void Follow();

    void Reflect(engine::Reflector& r) override;

protected:
    void AwakeSingleton() override {}
    void FixedUpdate() override;

private:
    void UpdateTargets();
    void Pull();

    float _adjustmentStep = 0.1f;
    float _linkLength = 2;
    float _forceScale = 1;
    engine::Vector2 _directionOfSecond{0, 1};
    float _moveForceScale = 10;
    bool _adjusting = true;
    bool _useHeadVelAdjustment = true;
    bool _useDiffVelAdjustment = true;
    bool _useWhenFar = true;
    bool _adjustmentDirection = true;
    bool _useDiffScale = true;
    TargetPositionType _positionAdjustmentIs = TargetPositionType::A;
    bool _upForceAdjustment = true;
    float _cuttingUpForceThreshold = 0.5f;
    float _upForceScale = 0.5f;
    bool _canThrow = false;
    std::shared_ptr<engine::Template> _prefab;
    float _throwingPower = 100;
    bool _useDragging = false;
    bool _first = true;
    engine::RoutineHandle _running;
    std::vector<Rb2dNode> _nodes;
};

}  // namespace morvella::CharacterSystem
