#pragma once
// An authored, ordered table of (key, value) items. Keys need not be unique: lookups scan from
// the start with ordinal, case-sensitive comparison and the first match wins.

#include <string>
#include <string_view>
#include <vector>

#include "core/containers/ObjectValue.h"
#include "engine/core/Random.h"

namespace morvella {

class ReorderableObjectDictionary {
public:
    struct Item : ObjectValue {
        std::string key;
        void Reflect(engine::Reflector& r) {
            r("key", key);
            ObjectValue::Reflect(r);
        }
    };

    int Count() const { return static_cast<int>(items.size()); }
    /// False for an empty key, even when an item has one.
    bool ContainsKey(std::string_view key) const { return !key.empty() && GetIdxFromKey(key) >= 0; }
    int GetIdxFromKey(std::string_view key) const {
        for (int i = 0; i < Count(); ++i)
            if (items[static_cast<size_t>(i)].key == key) return i;
        return -1;
    }
    /// The first value under `key` (an empty key too), or null.
    const ObjectValue* Get(std::string_view key) const { return GetAt(GetIdxFromKey(key)); }
    template <class T>
    auto Get(std::string_view key) const {
        const ObjectValue* v = Get(key);
        return v ? v->Get<T>() : decltype(ObjectValue().Get<T>())();
    }
    const ObjectValue* GetAt(int idx) const {
        return idx >= 0 && idx < Count() ? &items[static_cast<size_t>(idx)] : nullptr;
    }
    template <class T>
    auto GetAt(int idx) const {
        const ObjectValue* v = GetAt(idx);
        return v ? v->Get<T>() : decltype(ObjectValue().Get<T>())();
    }
    /// One draw in [0, Count); an empty table draws nothing and answers null.
    const ObjectValue* GetRandom() const {
        if (items.empty()) return nullptr;
        return GetAt(engine::Random::Range(0, Count()));
    }
    template <class T>
    auto GetRandom() const {
        const ObjectValue* v = GetRandom();
        return v ? v->Get<T>() : decltype(ObjectValue().Get<T>())();
    }
    /// The keys that are not empty, in order (duplicates included).
    std::vector<std::string> GetAllKeys() const;
    /// Each such key put through the composite format `rule` as argument 0 ("SE/{0}").
    std::vector<std::string> GetAllKeys(std::string_view rule) const;

    void Reflect(engine::Reflector& r) { r("items", items); }

    std::vector<Item> items;
};

}  // namespace morvella
