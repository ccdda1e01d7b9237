#pragma once
// An authored, ordered list of values; lookups scan from the start and the first match wins.
// Random picks draw from the engine's one generator, so they are part of a level's draws.

#include <functional>
#include <vector>

#include "core/containers/ObjectValue.h"
#include "engine/core/Random.h"

namespace morvella {

class ReorderableObjectList {
public:
    using Item = ObjectValue;

    int Count() const { return static_cast<int>(items.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
    /// The item at `idx`, or null outside the list.
    const ObjectValue* GetAt(int idx) const { return IsValidIndex(idx) ? &items[static_cast<size_t>(idx)] : nullptr; }
    template <class T>
    auto GetAt(int idx) const {
        const ObjectValue* v = GetAt(idx);
        return v ? v->Get<T>() : decltype(ObjectValue().Get<T>())();
    }
    /// One draw in [0, Count); an empty list draws nothing and answers null.
    const ObjectValue* GetRandom() const {
        if (items.empty()) return nullptr;
        return GetAt(engine::Random::Range(0, Count()));
    }
    template <class T>
    auto GetRandom() const {
        const ObjectValue* v = GetRandom();
        return v ? v->Get<T>() : decltype(ObjectValue().Get<T>())();
    }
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

    std::vector<Item> items;
};

}  // namespace morvella
