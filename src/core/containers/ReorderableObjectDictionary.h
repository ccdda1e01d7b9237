#pragma once
// An authored, ordered table of (key, value) items. Keys need not be unique: lookups scan from
// the start with ordinal, case-sensitive comparison and the first match wins.

#include <string>
#include <string_view>
#include <vector>

#include "core/containers/ObjectValueTable.h"

namespace morvella {

struct ReorderableObjectDictionaryItem : ObjectValue {
    std::string key;
    void Reflect(engine::Reflector& r) {
        r("key", key);
        ObjectValue::Reflect(r);
    }
};

class ReorderableObjectDictionary : public ObjectValueTable<ReorderableObjectDictionaryItem> {
public:
    using Item = ReorderableObjectDictionaryItem;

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
        return Read<T>(Get(key));
    }
    /// The keys that are not empty, in order (duplicates included).
    std::vector<std::string> GetAllKeys() const;
    /// Each such key put through the composite format `rule` as argument 0 ("SE/{0}").
    std::vector<std::string> GetAllKeys(std::string_view rule) const;

    void Reflect(engine::Reflector& r) { r("items", items); }
};

}  // namespace morvella
