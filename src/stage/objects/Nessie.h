#pragma once
// The lake creature: each character contact with a damage area breaks off its next set of
// parts and plays "Damage"; at one level it takes on cargo (characters from the level's table
// pinned to its connector body); at the last it scores, throws the cargo away and, after
// `_timeToCollapse` seconds of real time, collapses. A tap makes it cry out, coming into view
// makes it roar, the negative areas cost score.
//
//   {"type": "Nessie", "_collisionDetectors": ["Head"], "_damageLevels": [{"parts": ["Fin"]}],
//    "_damageLevelToLocate": 1, "_cargoObjects": [{"type": 0, "num": 2}], "_connectorBody": "Back"}

#include <string>
#include <vector>

#include "core/helpers/MinMax.h"
#include "core/sound/CommonSoundKey.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "stage/objects/CharacterDetectors.h"

namespace morvella {

class InvisibleTimer;
class ObjectTouchDetector;
class VisibleObserver;

namespace Levels {

/// A piece held still (kinematic, unsimulated) until it breaks off.
class BreakablePart : public engine::Component {
public:
    /// Dynamic and loose, pushed along its own turn of `_forceAngle`, spun, its colliders
    /// trigger areas, its invisible timer on.
    void Break();
    /// The push Break gives for these values.
    static engine::Vector2 CalcVector(float angle, float scale, float rotation);
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Ref<engine::Rigidbody> _rb2d;
    float _forceAngle = 0, _forceScale = 0;
    engine::ForceMode _forceMode = engine::ForceMode::Force;
    MinMax _torqueRange{5, 10};
    engine::ForceMode _torqueMode = engine::ForceMode::Force;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    engine::Ref<InvisibleTimer> _invisibleTimer;
};

struct DamageLevel {
    std::vector<engine::Ref<BreakablePart>> parts;
    void Break();
    void Reflect(engine::Reflector& r) { r("parts", parts); }
};

enum class ContainerObjectType { Common = 0, Special = 1 };

struct CargoObject {
    ContainerObjectType type = ContainerObjectType::Common;
    int num = 0;
    /// `num` characters of `type` from the level's table at the connector, each on a fixed joint.
    std::vector<engine::Ref<engine::Joint>> Instantiate(engine::Rigidbody* connector) const;
    void Reflect(engine::Reflector& r) { r("type", type)("num", num); }
};

class Nessie : public engine::Component {
public:
    int damageLevel() const { return _damageLevel; }
    const std::vector<engine::Ref<engine::Joint>>& cargoJoints() const { return _cargoJoints; }
    bool collapsing() const {
        return static_cast<bool>(_collapseCoroutine) && _collapseCoroutine.IsRunning();
    }

    void ThrowDamagedScore();
    void ProcessMessage(const std::string& message);
    void LeaveFromLevel();

    void Event_OnDamage(const engine::Collision& collision, PeltoCharacter* character);
    void Event_OnNegative(const engine::Collision& collision, PeltoCharacter* character);
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void Damage();
    void LocateCargo();
    void ReleaseCargo();
    void PlayFollowing(const CommonSoundKey& key);
    void AddScore(const std::string& key);
    engine::Routine Collapse();
    engine::Routine Leaving();

    std::vector<engine::Ref<PeltoCharacterCollisionDetector>> _collisionDetectors,
        _negativeCollisionDetectors;
    engine::Ref<ObjectTouchDetector> _bodyTouchDetector;
    engine::Ref<VisibleObserver> _bodyVisibleObserver;
    int _damageLevel = 0;
    std::vector<DamageLevel> _damageLevels;
    float _timeToCollapse = 5;
    DamageLevel _brokenPartsOnCollapse;
    int _damageLevelToLocate = 0;
    std::vector<CargoObject> _cargoObjects;
    engine::Ref<engine::Rigidbody> _connectorBody;
    engine::Ref<engine::Transform> _disconnectionForcePoint;
    float _disconnectionForceScale = 0;
    engine::ForceMode _disconnectionForceMode = engine::ForceMode::Force;
    engine::Ref<engine::Animator> _animator;
    std::string _damageAnimTrigger = "Damage";
    std::string _brokenAnimTrigger = "Die";
    CommonSoundKey _roarSeKey, _impactSeKey, _painSeKey;
    std::string _damagedScoreKey, _brokenScoreKey, _negativeImpactScoreKey;
    std::string _leftMessage;
    float _leavingDistance = 20;
    engine::RoutineHandle _collapseCoroutine, _leavingCoroutine;
    std::vector<engine::Ref<engine::Joint>> _cargoJoints;
};

}  // namespace Levels
}  // namespace morvella
