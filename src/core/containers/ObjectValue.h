#pragma once
// One value of a settings table: an asset by path ("value": "settings/score/Attach") or an
// object of the scene by path ("object": "Flags/CanDisconnect"). Typed reads answer null for
// a value of another kind: a shared pointer for asset types, a plain pointer for components.

#include <memory>
#include <type_traits>

#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace morvella {

struct ObjectValue {
    engine::AssetRef value;
    engine::Ref<engine::SceneObject> object;

    bool IsNull() const { return value.empty() && !object; }

    template <class T>
    auto Get() const {
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            return object ? object->GetComponent<T>() : static_cast<T*>(nullptr);
        } else if constexpr (std::is_same_v<T, engine::SceneObject>) {
            return object.get();
        } else {
            return value.Get<T>();
        }
    }
    /// True when the value exists and reads as a T.
    template <class T>
    bool Is() const {
        return !IsNull() && static_cast<bool>(Get<T>());
    }

    void Reflect(engine::Reflector& r) { r("value", value)("object", object); }
};

}  // namespace morvella
