#pragma once
// Hoops the chain flies through. A plain hoop tells each character that passes its opening once
// and goes at the first touch of its solid parts; beside it an accelerator drives a passing
// character down and an effecter sprays particles between its ends. The acceleration hoop is a
// falling object and nothing more.
//
//   {"type": "Hoop", "triggerDetector": "Opening", "collisionDetectors": ["Rim/Left", "Rim/Right"]}
//   {"type": "HoopAccelerator", "acceleration": 100, "forceMode": 0}
//   {"type": "HoopEffecter", "ThroughEffectParams": "particles/HoopThrough", "HoopLeft": "Left", "HoopRight": "Right"}

#include <memory>
#include <set>
#include <vector>

#include "chain/MVFallingObject.h"
#include "core/particles/BaseParticleParamsObject.h"
#include "core/runtime/MVRuntimeEvents.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "stage/objects/CharacterDetectors.h"

namespace morvella::Levels::Hoops::Bases {

class BaseHoop : public MVFallingObject {
public:
    using CharacterEvent = MVRuntimeEvents::MVPeltoCharacterEvent;
    /// None in the base.
    virtual CharacterEvent* GetCollisionObservable() { return nullptr; }
    virtual CharacterEvent* GetThroughObservable() { return nullptr; }
};

}  // namespace morvella::Levels::Hoops::Bases

namespace morvella::Levels::Hoops::Impls {

class Hoop : public Bases::BaseHoop {
public:
    CharacterEvent* GetCollisionObservable() override { return &collisionEvent; }
    CharacterEvent* GetThroughObservable() override { return &throughEvent; }
    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    void Event_OnThrough(engine::SceneObject* self, PeltoCharacter* character);
    void Event_OnCollision(const engine::Collision& collision, PeltoCharacter* character);

    engine::Ref<PeltoCharacterTriggerDetector> triggerDetector;
    std::vector<engine::Ref<PeltoCharacterCollisionDetector>> collisionDetectors;
    std::set<const PeltoCharacter*> detectedSet;
    CharacterEvent throughEvent;
    CharacterEvent collisionEvent;
};

}  // namespace morvella::Levels::Hoops::Impls

namespace morvella::Levels::Hoops {

class HoopAccelerator : public engine::Component {
public:
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void Event_OnThrough(PeltoCharacter* character);

    float acceleration = 100;
    engine::ForceMode forceMode = engine::ForceMode::Force;
};

class HoopEffecter : public engine::Component {
public:
    static constexpr float Density = 10;
    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    void Event_OnThrough(PeltoCharacter*) { Emit(ThroughEffectParams); }
    void Event_OnCollision(PeltoCharacter*) { Emit(CollisionEffectParams); }
    void Emit(const std::shared_ptr<BaseParticleParamsObject>& params);

    std::shared_ptr<BaseParticleParamsObject> CollisionEffectParams;
    std::shared_ptr<BaseParticleParamsObject> ThroughEffectParams;
    engine::Ref<engine::Transform> HoopLeft;
    engine::Ref<engine::Transform> HoopRight;
};

}  // namespace morvella::Levels::Hoops

namespace morvella::Levels {

class AccelerationHoop : public MVFallingObject {
public:
    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<PeltoCharacterTriggerDetector> triggerDetector;
    std::vector<engine::Ref<PeltoCharacterCollisionDetector>> collisionDetectors;
    std::shared_ptr<BaseParticleParamsObject> CollisionEffectParams;
};

}  // namespace morvella::Levels
