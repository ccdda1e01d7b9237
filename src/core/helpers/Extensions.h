#pragma once
// Swap-back removals from lists: constant time per element, the order of what remains is
// not kept. The pooled sound effects keep their free list with them.

#include <cstddef>
#include <vector>

namespace morvella::Tolvane {

class Extensions {
public:
    /// `index` must be valid: list[index] takes the last element, then the last is removed.
    template <class T>
    static void RemoveAtSwapBack(std::vector<T>& list, std::size_t index) {
        if (index + 1 != list.size()) list[index] = std::move(list.back());
        list.pop_back();
    }

    /// Removes every element equal to `item`; answers whether anything was removed.
    template <class T>
    static bool RemoveSwapBack(std::vector<T>& list, const T& item) {
        const T target(item);  // `item` may be an element of `list` itself
        bool removed = false;
        std::size_t i = 0;
        while (i < list.size()) {
            if (list[i] == target) {
                RemoveAtSwapBack(list, i);  // slot i now holds the former last element
                removed = true;
            } else {
                ++i;
            }
        }
        return removed;
    }
};

}  // namespace morvella::Tolvane
