#pragma once
// A floating obstacle: it keeps the chain's vertical speed and rushes sideways toward where
// the head was at its first frame, shoving the characters that touch it. Left more than 15 m
// above the head it counts to its end (no sideways limit).
//
//   {"type": "ObstacleObject", "counter": "Balloon"}

#include "chain/MVWorldObject.h"
#include "engine/physics/ContactListener.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"

namespace morvella {

class DestroyCounter;

class ObstacleObject : public MVWorldObject, public engine::ContactListener {
public:
    /// The sideways impulse of every step and shove.
    float xv() const { return _xv; }

    void Reflect(engine::Reflector& r) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    bool hearsStay() const override { return false; }

    float counterProcessedInterval = 0.5f;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Routine CheckRoutine();

    engine::Ref<DestroyCounter> counter;
    float _xv = 0;
};

}  // namespace morvella
