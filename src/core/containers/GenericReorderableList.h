#pragma once
// An ordered list of plain values with the table operations.

#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/ReflectIO.h"

namespace morvella {

template <class T>
class GenericReorderableList {
public:
    struct Item {
        T value{};
        void Reflect(engine::Reflector& r) { r("value", value); }
    };

    int Count() const { return static_cast<int>(_items.size()); }
    /// T's default outside the list.
    T GetAt(int idx) const {
        return idx >= 0 && idx < Count() ? _items[static_cast<size_t>(idx)].value : T{};
    }
    /// One draw in [0, Count); T's default (and no draw) when empty.
    T GetRandom() const { return _items.empty() ? T{} : GetAt(engine::Random::Range(0, Count())); }
    std::vector<T> GetAll() const {
        std::vector<T> out;
        for (const Item& item : _items) out.push_back(item.value);
        return out;
    }
    void Reflect(engine::Reflector& r) { r("_items", _items); }
    std::vector<Item>& items() { return _items; }

private:
    std::vector<Item> _items;
};

}  // namespace morvella
