/*
 * Forwards the authored `_message` to whichever message post exists at the moment of activation;
 * with no post, the activation has no effect.
 */
#include "stage/activation/ActivationEventTrigger.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"
#include "stage/messages/BaseMessagePost.h"

namespace morvella {

MV_REGISTER_COMPONENT(ActivationEventTrigger);

void ActivationEventTrigger::Reflect(engine::Reflector& r) {
    r("_message", _message);
}

void ActivationEventTrigger::Activate() {
    if (BaseMessagePost* post = BaseMessagePost::instance()) post->Post(_message);
}

}  // namespace morvella
