#pragma once
// The stage's starting position: the first character hangs from `_connector`, a hinge on the
// position's own body, by its start connector until the first tap releases it.
//
//   {"type": "StartingPosition", "_connector": "Hanger", "_animator": "Hand", "_releaseTriggerName": "Release"}

#include <string>

#include "engine/animation/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "stage/levels/BaseStartingPosition.h"

namespace morvella {

class StartingPosition : public BaseStartingPosition {
public:
    /// An instance of the template at the connector with no rotation, set Master without a
    /// notice, hung by its start connector (automatic anchors off, both anchors at (0, 0)) and
    /// without ornaments. Null for a template without a character.
    PeltoCharacter* Connect(const std::shared_ptr<engine::Template>& characterTemplate) override;
    /// Fires the release trigger, then lets go of the character.
    void Release() override;
    /// The connector's world position; zero without one.
    engine::Vector3 GetStartingPosition() const override;

    engine::HingeJoint* connector() const { return _connector.get(); }
    engine::Animator* animator() const { return _animator.get(); }

    void Reflect(engine::Reflector& r) override;

private:
    engine::Ref<engine::HingeJoint> _connector;
    engine::Ref<engine::Animator> _animator;
    std::string _releaseTriggerName = "Release";
};

}  // namespace morvella
