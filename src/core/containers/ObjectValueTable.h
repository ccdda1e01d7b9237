#pragma once
// The shared reads of the authored tables: items in order, typed reads that answer null for a
// value of another kind, and random picks that draw from the engine's one generator (one draw
// per pick, none on an empty table).

#include <vector>

#include "core/containers/ObjectValue.h"
#include "engine/core/Random.h"

namespace morvella {

template <class Item>
class ObjectValueTable {
public:
    int Count() const { return static_cast<int>(items.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
    /// The value at `idx`, or null outside the table.
    const ObjectValue* GetAt(int idx) const {
        return IsValidIndex(idx) ? &items[static_cast<size_t>(idx)] : nullptr;
    }
    template <class T>
    auto GetAt(int idx) const {
        return Read<T>(GetAt(idx));
    }
    const ObjectValue* GetRandom() const {
        if (items.empty()) return nullptr;
        return GetAt(engine::Random::Range(0, Count()));
    }
    template <class T>
    auto GetRandom() const {
        return Read<T>(GetRandom());
    }

    std::vector<Item> items;

protected:
    template <class T>
    static auto Read(const ObjectValue* value) {
        return value ? value->Get<T>() : decltype(ObjectValue().Get<T>())();
    }
};

}  // namespace morvella
