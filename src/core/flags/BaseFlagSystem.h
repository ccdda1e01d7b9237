#pragma once
// Flags by name. The last system to wake is `Instance()`; may be null.

#include <string_view>

#include "core/containers/ObjectValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace morvella {

class BaseFlagSystem : public engine::Component {
public:
    static BaseFlagSystem* Instance() { return _instance.get(); }

    /// The flag component under `name` as a T, or null.
    template <class T>
    T* GetFlag(std::string_view name) {
        const ObjectValue* value = FindFlag(name);
        return value ? value->Get<T>() : nullptr;
    }

protected:
    virtual const ObjectValue* FindFlag(std::string_view name) { return nullptr; }
    void Awake() override { _instance = this; }

private:
    static inline engine::Ref<BaseFlagSystem> _instance;
};

}  // namespace morvella
