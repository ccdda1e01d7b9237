#pragma once
// A gate that decides per integer hash (a character's stable id) whether something may run again.

#include <vector>

#include "engine/scene/ReflectIO.h"

namespace morvella {

class HashCondition {
public:
    enum class ConditionType { OnlyFirst = 0, OnlySecond = 1, EachFirst = 2, EveryTimes = 3 };

    /// OnlyFirst: the first call passes, whatever the hash; EachFirst: the first call per hash;
    /// OnlySecond and EveryTimes: every call.
    bool AddAndCheck(int hash);

    void Reflect(engine::Reflector& r) { r("_condition", _condition); }
    void set_condition(ConditionType condition) { _condition = condition; }

private:
    ConditionType _condition = ConditionType::OnlyFirst;
    int _count = 0;
    std::vector<int> _hashList;
};

}  // namespace morvella
