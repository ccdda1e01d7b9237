/*
 * Applies one gated change to an animator: the parameter type picks the setter, which gets the
 * name and, where the type has one, its value.
 */
#include "core/commands/AnimatorCommand.h"

#include "engine/animation/Animator.h"

namespace morvella {

void AnimatorCommand::Execute(engine::Animator* target, int hash) {
    // The gate comes first in the test, so it is asked about the hash even when there is no
    // target.
    if (!_condition.AddAndCheck(hash) || !target) return;
    switch (_parameterType) {
        case ParameterType::Float:
            target->SetFloat(_parameterName, _floatValue);
            break;
        case ParameterType::Int:
            target->SetInteger(_parameterName, _intValue);
            break;
        case ParameterType::Bool:
            target->SetBool(_parameterName, _boolValue);
            break;
        case ParameterType::Trigger:
            target->SetTrigger(_parameterName);
            break;
        case ParameterType::ResetTrigger:
            target->ResetTrigger(_parameterName);
            break;
    }
}

}  // namespace morvella
