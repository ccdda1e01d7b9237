#pragma once
// Lets a contact relay run an obstacle's reactor under a per-character condition, for a
// character on screen.
//
//   {"type": "FeedbackCommand", "_condition": {"_condition": 2}, "_detector": "Sign", "_usingReactor": "Sign"}

#include "core/commands/HashCondition.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/ReflectIO.h"
#include "stage/objects/CharacterDetectors.h"
#include "stage/objects/PeltoCharacterFeedbackReactor.h"

namespace morvella {

class BaseFeedbackCommand : public engine::Component {
public:
    virtual void Throw(PeltoCharacter* /*s*/, int /*hash*/) {}
};

class FeedbackCommand : public BaseFeedbackCommand {
public:
    void Throw(PeltoCharacter* s, int hash) override;
    void Event_OnEnterCollision(const engine::Collision& collision, PeltoCharacter* character);
    void Reflect(engine::Reflector& r) override {
        r("_condition", _condition)("_detector", _detector)("_usingReactor", _usingReactor);
    }

protected:
    void Start() override;

private:
    HashCondition _condition;
    engine::Ref<PeltoCharacterCollisionDetector> _detector;
    engine::Ref<PeltoCharacterFeedbackReactor> _usingReactor;
};

}  // namespace morvella
