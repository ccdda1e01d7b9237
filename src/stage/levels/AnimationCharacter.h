#pragma once
// A free character placed in a level as an animated figure that falls with the chain; it
// turns into its joinable ragdoll the first time one of its trigger detectors is touched while
// it is on screen. The stage's first character is taken from a figure's ragdoll. Left far
// behind by the chain (over 15 m above the head, or 20 m aside) it counts to its end.
//
//   {"type": "AnimationCharacter", "objectID": "Farmer", "peltoCharacter": "templates/characters/Farmer",
//    "triggerDetectors": ["Body"]}

#include <memory>
#include <vector>

#include "chain/MVFallingObject.h"
#include "core/collisions/TriggerDetector.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"

namespace morvella {

class DestroyCounter;

class AnimationCharacter : public MVFallingObject {
public:
    /// The ragdoll template (its root carries the PeltoCharacter).
    const std::shared_ptr<engine::Template>& GetPeltoCharacter() const { return peltoCharacter; }
    bool alreadyConverted() const { return _alreadyConverted; }

    void OnDetectTrigger(engine::Collider* collider);

    void Reflect(engine::Reflector& r) override;

    std::shared_ptr<engine::Template> peltoCharacter;
    std::vector<engine::Ref<TriggerDetector>> triggerDetectors;
    float counterProcessedInterval = 0.5f;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine CheckRoutine();
    /// The ragdoll that replaces the figure; null when there is none to make.
    engine::SceneObject* Convert();

    engine::Ref<DestroyCounter> _counter;
    bool _alreadyConverted = false;
};

}  // namespace morvella
