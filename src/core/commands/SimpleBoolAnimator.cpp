/*
 * Forwards a bool to the referenced animator under the authored parameter name; with no animator
 * set, the call does nothing.
 */
#include "core/commands/SimpleBoolAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/scene/TypeRegistry.h"

namespace morvella {

MV_REGISTER_COMPONENT(SimpleBoolAnimator);
MV_REGISTER_METHOD(SimpleBoolAnimator, SetValue);

void SimpleBoolAnimator::SetValue(bool value) {
    if (_animator) _animator->SetBool(_paramName, value);
}

}  // namespace morvella
