#pragma once
// The shape of the older tables: parallel lists of unique keys and their values.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ReflectIO.h"

namespace morvella {

template <class V>
class ParallelDictionary {
public:
    /// False, and nothing changes, when the key is already there.
    bool Add(std::string key, V value) {
        if (IndexOf(key) >= 0) return false;
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
        return true;
    }
    /// False when the key is absent; otherwise the key and the value at its place go.
    bool Remove(std::string_view key) {
        long index = IndexOf(key);
        if (index < 0) return false;
        keys.erase(keys.begin() + index);
        if (index < static_cast<long>(values.size())) values.erase(values.begin() + index);
        return true;
    }
    /// The value of the first matching key, or null.
    const V* Get(std::string_view key) const {
        long index = IndexOf(key);
        return index >= 0 && index < static_cast<long>(values.size()) ? &values[static_cast<size_t>(index)]
                                                                      : nullptr;
    }
    void Reflect(engine::Reflector& r) { r("keys", keys)("values", values); }

    std::vector<std::string> keys;
    std::vector<V> values;

private:
    long IndexOf(std::string_view key) const {
        auto it = std::find(keys.begin(), keys.end(), key);
        return it == keys.end() ? -1 : static_cast<long>(it - keys.begin());
    }
};

}  // namespace morvella
