#include "stage/levels/AnimationCharacter.h"

#include "engine/scene/ReflectIO.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(AnimationCharacter);

void AnimationCharacter::Reflect(engine::Reflector& r) {
    MVFallingObject::Reflect(r);
    r("peltoCharacter", peltoCharacter);
}

}  // namespace morvella
