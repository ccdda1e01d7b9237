#pragma once
// An empty base for settings assets of a state machine; nothing derives from it yet.

#include "engine/scene/Asset.h"

namespace morvella::Common::ScriptableStateMachines {

template <class T>
class BaseStateObject : public engine::Asset {
protected:
    BaseStateObject() = default;
};

}  // namespace morvella::Common::ScriptableStateMachines
