#pragma once
// An authored, ordered list of values; lookups scan from the start and the first match wins.
// Random picks draw from the engine's one generator, so they are part of a level's draws.

#include <functional>
#include <vector>

#include "core/containers/ObjectValueTable.h"

namespace morvella {

class ReorderableObjectList : public ObjectValueTable<ObjectValue> {
public:
    using Item = ObjectValue;

    /// The values that exist and are T, in order.
    template <class T>
    auto GetAll() const {
        std::vector<decltype(ObjectValue().Get<T>())> out;
        for (const Item& item : items)
            if (auto v = item.Get<T>()) out.push_back(v);
        return out;
    }
    const ObjectValue* FindFirst(const std::function<bool(const ObjectValue&)>& predicate) const {
        for (const Item& item : items)
            if (predicate(item)) return &item;
        return nullptr;
    }
    int FindFirstIdx(const std::function<bool(const ObjectValue&)>& predicate) const {
        for (int i = 0; i < Count(); ++i)
            if (predicate(items[static_cast<size_t>(i)])) return i;
        return -1;
    }
    int FindFirstIdx(const std::function<bool(int, const ObjectValue&)>& predicate) const {
        for (int i = 0; i < Count(); ++i)
            if (predicate(i, items[static_cast<size_t>(i)])) return i;
        return -1;
    }

    void Reflect(engine::Reflector& r) { r("items", items); }
};

}  // namespace morvella
