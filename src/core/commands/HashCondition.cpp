/*
 * The gate remembers what it has passed: a counter serves OnlyFirst and a list serves EachFirst.
 * Nothing here clears either, so changing the condition keeps earlier passes.
 */
#include "core/commands/HashCondition.h"

#include <algorithm>

namespace morvella {

bool HashCondition::AddAndCheck(int hash) {
    switch (_condition) {
        case ConditionType::OnlyFirst:
            if (_count != 0) return false;
            _count = 1;
            return true;
        case ConditionType::EachFirst:
            if (std::find(_hashList.begin(), _hashList.end(), hash) != _hashList.end()) return false;
            _hashList.push_back(hash);
            return true;
        default:
            return true;
    }
}

}  // namespace morvella
