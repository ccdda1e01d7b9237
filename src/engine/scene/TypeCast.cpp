/*
 * Fills and grows the open-addressed table that remembers cast answers by dynamic type.
 */
#include "engine/scene/TypeCast.h"

namespace engine::detail {

void CastCache::Add(const std::type_info* type, std::ptrdiff_t offset) {
    if ((_count + 1) * 2 > _slots.size()) {
        std::vector<Slot> old(_slots.empty() ? 16 : _slots.size() * 2);
        // The swap leaves an empty table, so re-adding cannot grow it again: 8 entries leave 16
        // slots for 32.
        old.swap(_slots);
        _count = 0;
        for (const Slot& s : old)
            if (s.type) Add(s.type, s.offset);
    }
    std::size_t i = Hash(type) & (_slots.size() - 1);
    while (_slots[i].type) i = (i + 1) & (_slots.size() - 1);
    _slots[i] = {type, offset};
    ++_count;
}

}  // namespace engine::detail
