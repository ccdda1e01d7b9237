#pragma once
// The older table of unique keys and values, as parallel lists.

#include "core/containers/ObjectValue.h"
#include "core/containers/ParallelDictionary.h"
#include "engine/core/Random.h"

namespace morvella {

class ObjectDictionary : public ParallelDictionary<ObjectValue> {
public:
    static constexpr const char* KEY_TYPE = "string";

    using ParallelDictionary::Get;
    /// The first match as a T, or null (later matches are not looked at).
    template <class T>
    auto Get(std::string_view key) const {
        const ObjectValue* v = Get(key);
        return v ? v->Get<T>() : decltype(ObjectValue().Get<T>())();
    }
    /// One draw over the values; null (and no draw) when empty.
    const ObjectValue* GetRandom() const {
        if (values.empty()) return nullptr;
        return &values[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(values.size())))];
    }
    template <class T>
    auto GetRandom() const {
        const ObjectValue* v = GetRandom();
        return v ? v->Get<T>() : decltype(ObjectValue().Get<T>())();
    }
    const std::vector<std::string>& ForeachKeys() const { return keys; }
    const std::vector<ObjectValue>& ForeachValues() const { return values; }
};

}  // namespace morvella
