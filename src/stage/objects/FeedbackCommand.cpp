/*
 * Passes a character's contact from the detector to the reactor. Throw can also be called directly
 * with a hash of the caller's choice.
 */
#include "stage/objects/FeedbackCommand.h"

#include "core/helpers/MVGlobalUtility.h"
#include "core/helpers/MVUtility.h"
#include "engine/render/Camera.h"
#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(FeedbackCommand);

void FeedbackCommand::Start() {
    if (PeltoCharacterCollisionDetector* detector = _detector.get())
        MVUtility::AddEventListener(detector->OnEnter(), this, &FeedbackCommand::Event_OnEnterCollision);
}

// The hash comes from the character's scene object, so repeated touches by one character count
// under one key.
void FeedbackCommand::Event_OnEnterCollision(const engine::Collision&, PeltoCharacter* character) {
    if (character) Throw(character, HashOf(character->sceneObject()));
}

void FeedbackCommand::Throw(PeltoCharacter* s, int hash) {
    PeltoCharacterFeedbackReactor* reactor = _usingReactor.get();
    if (!reactor || !s) return;
    // The condition is consumed first, as the gate of every command is.
    if (!_condition.AddAndCheck(hash)) return;
    // An off-screen touch has already been added to the condition here, though it gets no
    // reaction.
    if (!MVGlobalUtility::IsInsideCameraArea(engine::Camera::main(), &s->transform())) return;
    reactor->Feedback(s);
}

}  // namespace morvella
