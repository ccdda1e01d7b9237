#pragma once
// Arithmetic for counters and scores: a result past the type's range stops at its limit
// instead of wrapping (or being undefined for signed types).

#include <concepts>
#include <limits>
#include <type_traits>

namespace morvella {

/// a + b, held at the largest or smallest value of T.
template <std::integral T>
constexpr T SaturatingAdd(T a, std::type_identity_t<T> b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

/// a - b, held at the largest or smallest value of T.
template <std::integral T>
constexpr T SaturatingSubtract(T a, std::type_identity_t<T> b) {
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b > 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

/// a * b, held at the largest or smallest value of T.
template <std::integral T>
constexpr T SaturatingMultiply(T a, std::type_identity_t<T> b) {
    T product{};
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace morvella
