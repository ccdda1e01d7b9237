#pragma once
// dynamic_cast with its answer remembered per dynamic type. A cast that fails across the
// engine's and the game's libraries compares type names one base at a time, which made
// component lookups the dearest part of a frame; the answer (fail, or where the target
// part sits) depends only on the object's dynamic type, so each type is cast once.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

namespace detail {
/// Dynamic type -> offset of the cast's result from the source pointer, or kFails.
class CastCache {
public:
    static constexpr std::ptrdiff_t kFails = PTRDIFF_MIN;

    bool Find(const std::type_info* type, std::ptrdiff_t& offset) const {
        if (_slots.empty()) return false;
        for (std::size_t i = Hash(type) & (_slots.size() - 1);; i = (i + 1) & (_slots.size() - 1)) {
            if (_slots[i].type == type) {
                offset = _slots[i].offset;
                return true;
            }
            if (!_slots[i].type) return false;
        }
    }
    void Add(const std::type_info* type, std::ptrdiff_t offset);

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    static std::size_t Hash(const std::type_info* type) {
        auto bits = reinterpret_cast<std::uintptr_t>(type);
        return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 40);
    }
    std::vector<Slot> _slots;  // a power of two, never more than half full
    std::size_t _count = 0;
};
}  // namespace detail

/// dynamic_cast<T*>(from), the same answer, looked up after the first cast of each type.
template <class T, class From>
T* TypeCast(From* from) {
    static_assert(std::is_polymorphic_v<From>);
    if constexpr (std::is_base_of_v<T, From>) {
        return from;
    } else {
        if (!from) return nullptr;
        using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
        thread_local detail::CastCache cache;
        const std::type_info* type = &typeid(*from);
        std::ptrdiff_t offset;
        if (!cache.Find(type, offset)) {
            T* cast = dynamic_cast<T*>(from);
            offset = cast ? reinterpret_cast<Byte*>(cast) - reinterpret_cast<Byte*>(from)
                          : detail::CastCache::kFails;
            cache.Add(type, offset);
        }
        if (offset == detail::CastCache::kFails) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(from) + offset);
    }
}

}  // namespace engine
