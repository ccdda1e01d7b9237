/*
 * Describes one animator change as data: a name, a type, a value slot for each type that needs
 * one, and the gate that decides whether Execute applies it.
 */
#pragma once
// Sets one animator parameter when its gate lets the character's hash through.

#include <string>

#include "core/commands/BaseAnimatorCommand.h"
#include "core/commands/HashCondition.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

class AnimatorCommand : public BaseAnimatorCommand {
public:
    enum class ParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3, ResetTrigger = 4 };
    enum class ThrowCondition { OnlyFirst = 0, EachHashFirst = 1, EveryTime = 2 };

    void Execute(engine::Animator* target, int hash) override;
    /// The gate alone.
    bool CheckCondition(int hash) { return _condition.AddAndCheck(hash); }

    // The keys keep their leading underscore, so the data must spell them that way.
    void Reflect(engine::Reflector& r) {
        r("_parameterName", _parameterName)("_condition", _condition)("_parameterType", _parameterType);
        r("_floatValue", _floatValue)("_intValue", _intValue)("_boolValue", _boolValue);
    }

private:
    std::string _parameterName;
    // Shared by Execute and CheckCondition, so calling both for one hash puts it to the gate
    // twice.
    HashCondition _condition;
    ParameterType _parameterType = ParameterType::Trigger;
    // Only the slot that matches the type is read; the two trigger types use none.
    float _floatValue = 0;
    int _intValue = 0;
    bool _boolValue = false;
};

}  // namespace morvella
