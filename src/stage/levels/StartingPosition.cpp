/*
 * Connect builds the character, makes it Master, joins its start connector to the hinge and strips
 * its ornaments; Release later undoes only the joint. No pointer to the character is kept here, so
 * the hinge's connected body is the one link between the two calls. Hinge and animator are both
 * optional.
 */
#include "stage/levels/StartingPosition.h"

#include "chain/PeltoCharacter.h"
#include "engine/core/Log.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {
namespace {

const engine::Logger log{"level"};

}  // namespace

MV_REGISTER_COMPONENT(StartingPosition);

void StartingPosition::Reflect(engine::Reflector& r) {
    r("_connector", _connector)("_animator", _animator)("_releaseTriggerName", _releaseTriggerName);
}

engine::Vector3 StartingPosition::GetStartingPosition() const {
    engine::HingeJoint* hinge = _connector.get();
    return hinge ? hinge->transform().position() : engine::Vector3{};
}

PeltoCharacter* StartingPosition::Connect(const std::shared_ptr<engine::Template>& characterTemplate) {
    engine::SceneObject* created = engine::Instantiate(characterTemplate, GetStartingPosition(), 0);
    PeltoCharacter* character = created ? created->GetComponent<PeltoCharacter>() : nullptr;
    if (!character) {
        if (created) log.Warning("Starting position: '{}' has no character", created->name());
        return nullptr;
    }
    character->SetState(PeltoCharacter::State::Master);
    // Without a hinge the character is still made, at the zero position, and returned unhung.
    // Automatic anchors go off before the anchors are written so that the (0, 0) values stand when
    // the body is joined.
    if (engine::HingeJoint* hinge = _connector.get()) {
        hinge->set_autoConfigureConnectedAnchor(false);
        hinge->set_anchor({0, 0});
        hinge->set_connectedAnchor({0, 0});
        hinge->set_connectedBody(character->GetStartConnector());
    }
    character->DestroyOrnaments();
    return character;
}

void StartingPosition::Release() {
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger(_releaseTriggerName);
    if (engine::HingeJoint* hinge = _connector.get()) hinge->set_connectedBody(nullptr);
}

}  // namespace morvella
